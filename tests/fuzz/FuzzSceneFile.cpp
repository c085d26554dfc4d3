// libFuzzer target: the input is a level file, played as `cutpath run --level` plays one (the
// shipped main scene around it) for a second and a half of game time. A load error is a fine
// outcome; a crash, a sanitizer report or a hang is a finding. Built with CUTPATH_FUZZ=ON under
// clang; seed it with the shipped files:
//   fuzz_scene_file -max_total_time=600 corpus assets/levels assets/prefabs assets/scenes

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "PlayCase.h"

namespace {
std::string& WorkDir() {
    static std::string dir;
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/cutpath-fuzz-scene-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    WorkDir() = pattern;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string level = WorkDir() + "/level.json";
    std::ofstream(level, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    fuzz::PlayRequest request;
    request.assets = CUTPATH_SOURCE_DIR "/assets";
    request.level = level;
    request.dataDir = WorkDir() + "/data";
    request.seconds = 1.5;
    std::string error;
    fuzz::PlayCase(request, error);
    return 0;
}
