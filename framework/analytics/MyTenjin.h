#pragma once
// MyTenjin: holds the publisher key of a second attribution service; no hooks.
//
// The key is a deployment key: the scene's publisherKey, overridden by
// $CUTPATH_TENJIN_PUBLISHER_KEY. No key is built into the program: each build
// supplies its own through the scene or the environment.

#include "framework/settings/DeploymentKey.h"
#include "platform/scene/Behaviour.h"

namespace Tallowmere::Scripts::MyAnalytics {

class MyTenjin : public engine::Behaviour {
    ENGINE_COMPONENT(MyTenjin)
public:
    Settings::DeploymentKey publisherKey{"CUTPATH_TENJIN_PUBLISHER_KEY"};  // publisher key

    void Fields(engine::FieldVisitor& v) override { v("publisherKey", publisherKey.sceneValue); }
};

}  // namespace Tallowmere::Scripts::MyAnalytics
