/*
 * Works in two steps: Choose picks a path from its arguments alone, then Ensure makes it exist on
 * disk. Resolve feeds the environment into the first and stops at whichever step fails, leaving
 * that step's message in error.
 */
#include "platform/services/DataDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {
// An empty variable counts as unset; an empty HOME would otherwise give the relative path
// .local/share/cutpath.
bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }
}  // namespace

std::string DataDirectory::Choose(std::string_view overridePath, const char* xdgDataHome, const char* home,
                                  std::string& error) {
    // Taken as given, without APP_FOLDER: an override of /data stays /data, while
    // XDG_DATA_HOME=/data gives /data/cutpath.
    if (!overridePath.empty()) return std::string(overridePath);
    if (IsSet(xdgDataHome) && fs::path(xdgDataHome).is_absolute()) {
        return (fs::path(xdgDataHome) / APP_FOLDER).string();
    }
    if (IsSet(home)) return (fs::path(home) / ".local" / "share" / APP_FOLDER).string();
    error = "no data directory: HOME is not set and XDG_DATA_HOME is not an absolute path; pass --data-dir";
    return {};
}

bool DataDirectory::Ensure(const std::string& path, std::string& error) {
    std::error_code ec;
    // The error_code overload reports failure without throwing; a directory that already exists is
    // not an error.
    fs::create_directories(path, ec);
    if (ec) {
        error = "cannot create data directory " + path + ": " + ec.message();
        return false;
    }
    if (!fs::is_directory(path, ec)) {
        error = "data directory " + path + " exists but is not a directory";
        return false;
    }
    return true;
}

std::string DataDirectory::Resolve(std::string_view overridePath, std::string& error) {
    std::string path = Choose(overridePath, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), error);
    if (path.empty() || !Ensure(path, error)) return {};
    return path;
}

}  // namespace engine
