#pragma once
// What the current GL context's driver is, where the drawing adapts to it.

namespace engine::gl {

// True when the current context's GL rasterises on the CPU (Mesa's llvmpipe or softpipe,
// SwiftShader): no multisampling is asked of it, and copies of the frame go through memory.
bool DrawsOnTheCpu();

}  // namespace engine::gl
