#pragma once
// AttributionService: the install-attribution SDK as the game sees it - set the
// developer key, set the debug flag, initialise with the name of the scene
// object that receives the SDK's callbacks.
//
// The developer key is a secret: implementations never write it in clear
// (see MaskSecret). Reached through one process-wide slot; until the app sets
// a service the slot holds a no-op service. Main thread only.

#include <memory>
#include <string>

namespace engine {

class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void SetDevKey(const std::string& devKey) = 0;
    virtual void SetIsDebug(bool isDebug) = 0;
    virtual void InitSdk(const std::string& devKey, const std::string& callbackObjectName) = 0;
};

// The service in the slot; never null.
AttributionService& GetAttributionService();
// Replaces the slot's service; null puts the no-op service back.
void SetAttributionService(std::unique_ptr<AttributionService> service);

}  // namespace engine
