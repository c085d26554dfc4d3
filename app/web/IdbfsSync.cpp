#include "app/web/IdbfsSync.h"

#include <emscripten/emscripten.h>

namespace cutpath::web {

namespace {
// clang-format off
EM_JS(void, SyncDataFolder, (), { Module.cutpathPage.syncStorage(); });
// clang-format on
}  // namespace

void IdbfsSync::AfterWrite(const std::string&) { SyncDataFolder(); }

}  // namespace cutpath::web
