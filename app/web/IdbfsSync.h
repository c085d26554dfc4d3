#pragma once
// IdbfsSync: the page's storage sync. The page's files live in memory, the data
// folder (/data) mirrored in the browser's IndexedDB (emscripten's IDBFS); after
// each write of the settings file this copies the folder to IndexedDB
// (FS.syncfs). The copy runs in the background; a write while one is under way
// is carried by one more copy right after it (page.js), so the last write always
// lands. The page's cutpath.storageSynced() waits for the copies.

#include "platform/storage/StorageSync.h"

namespace cutpath::web {

class IdbfsSync final : public engine::StorageSync {
public:
    void AfterWrite(const std::string& filePath) override;
};

}  // namespace cutpath::web
