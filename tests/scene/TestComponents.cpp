/*
 * Keeps one log shared by every Recorder and registers the test components with the engine.
 */
#include "TestComponents.h"

namespace scenetest {

std::vector<std::string>& Recorder::Log() {
    static std::vector<std::string> log;
    return log;
}

ENGINE_REGISTER_COMPONENT(Recorder);
ENGINE_REGISTER_COMPONENT(Holder);
ENGINE_REGISTER_COMPONENT(Ruled);

}  // namespace scenetest
