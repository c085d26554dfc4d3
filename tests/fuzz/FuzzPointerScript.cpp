// libFuzzer target: the input is an input script (JSON lines, as for --input), parsed and, when
// it parses, delivered to a pointer state frame by frame. Built with CUTPATH_FUZZ=ON under clang;
// seed it with the shipped solutions:  fuzz_pointer_script -max_total_time=600 corpus assets/levels

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input/PointerState.h"
#include "platform/input/ScriptedPointer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ScriptedPointer pointer;
    std::string error;
    if (!pointer.LoadString(std::string_view(reinterpret_cast<const char*>(data), size), error, "fuzz")) return 0;
    engine::PointerState state;
    for (int frame = 0; frame < 100000 && !pointer.Finished(); ++frame) {
        state.BeginFrame();
        pointer.Poll(frame / 60.0, frame, state);
    }
    return 0;
}
