#pragma once
// StorageSync: where the settings file sits on a file system that is itself only a
// cache of the real storage (a browser keeps a page's files in memory and copies
// them to IndexedDB), the sync carries a write on to that storage. StoredSettings
// calls it after every Save() that wrote to the file. Desktop files are the real
// storage already: they need none.

#include <string>

namespace engine {

class StorageSync {
public:
    virtual ~StorageSync() = default;
    // The file at `filePath` has just been written (one committed transaction).
    virtual void AfterWrite(const std::string& filePath) = 0;
};

}  // namespace engine
