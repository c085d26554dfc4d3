#pragma once
// TemporaryFolder: a fresh folder under the system's temporary folder ($TMPDIR, else
// /tmp), removed with everything in it when the object goes. For runs that must leave
// the player's saved data alone (screenshots, designers' runs) and for tests.

#include <string>

namespace engine {

class TemporaryFolder {
public:
    TemporaryFolder() = default;
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() { Remove(); }

    // Makes a new folder named "<prefix>-XXXXXX" (a folder made before is removed
    // first). False with a one-line error.
    bool Make(const std::string& prefix, std::string& error);
    // Removes the folder and its contents now; safe to call twice.
    void Remove();
    // The folder, or empty before Make.
    const std::string& Path() const { return path_; }
    // The path of `name` inside the folder.
    std::string File(const std::string& name) const;

private:
    std::string path_;
};

}  // namespace engine
