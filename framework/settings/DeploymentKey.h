#pragma once
// DeploymentKey: a key or id that an outside service issues for one build (SDK keys,
// app keys, developer and publisher keys). The scene sets it under the holder's field
// name; an environment variable named with the key overrides the scene's value, so a
// build machine or a developer supplies real keys without writing them into a scene
// file. Keys are secrets: never write one to a log (the local SDK sinks mask them).

#include <string>

namespace Tallowmere::Scripts::Settings {

class DeploymentKey {
public:
    // `environmentName` is a string literal, e.g. "CUTPATH_APPSFLYER_DEV_KEY".
    explicit DeploymentKey(const char* environmentName) : environmentName_(environmentName) {}
    DeploymentKey(const DeploymentKey&) = default;
    // Sets the scene's value; the environment variable stays the key's own.
    DeploymentKey& operator=(std::string value) {
        sceneValue = std::move(value);
        return *this;
    }

    std::string sceneValue;  // the value from the scene (secret); empty when the scene gives none

    // The key in effect: the environment variable's value when it is set and not
    // empty, else the scene's.
    std::string Effective() const;
    const char* EnvironmentName() const { return environmentName_; }

private:
    const char* const environmentName_;
};

}  // namespace Tallowmere::Scripts::Settings
