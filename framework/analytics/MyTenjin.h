#pragma once
// MyTenjin: holds the publisher key of a second attribution service; no hooks.
//
// The key is a deployment setting: $CUTPATH_TENJIN_PUBLISHER_KEY when set,
// else the scene's publisherKey, else the build's default publisher key (a
// 32-character key of upper-case letters and digits, kept in one place in
// MyTenjin.cpp). Never written to a log.

#include <string>

#include "platform/scene/Behaviour.h"

namespace Tallowmere::Scripts::MyAnalytics {

class MyTenjin : public engine::Behaviour {
    ENGINE_COMPONENT(MyTenjin)
public:
    static constexpr const char* PUBLISHER_KEY_ENVIRONMENT = "CUTPATH_TENJIN_PUBLISHER_KEY";

    std::string publisherKey;  // publisher key from the scene (secret); empty: not set there

    void Fields(engine::FieldVisitor& v) override { v("publisherKey", publisherKey); }

    // The key in effect: environment, else scene, else the default publisher key.
    std::string EffectivePublisherKey() const;
    // The default used when neither the environment nor the scene gives a key.
    static const std::string& DefaultPublisherKey();
};

}  // namespace Tallowmere::Scripts::MyAnalytics
