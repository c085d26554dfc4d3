/*
 * Detects software rendering by searching the context's renderer string for known rasteriser
 * names.
 */
#include "platform/render/gl/GlDriver.h"

#include "platform/render/gl/GlApi.h"

#include <cstring>
#include <initializer_list>

namespace engine::gl {

bool DrawsOnTheCpu() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Without a current context the string is null, which counts as hardware.
    if (!renderer) return false;
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "SwiftShader"}) {
        if (std::strstr(renderer, name)) return true;
    }
    return false;
}

}  // namespace engine::gl
