#pragma once
// The GL functions and constants the backend draws with, chosen at build time:
// OpenGL 3.3 core through libepoxy on desktops, OpenGL ES 3.0 (WebGL2 in a
// browser) where CUTPATH_GL_ES is defined. GL_IS_ES says which one this build has.

#ifdef CUTPATH_GL_ES
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

#ifdef CUTPATH_GL_ES
inline constexpr bool GL_IS_ES = true;
#else
inline constexpr bool GL_IS_ES = false;
#endif

}  // namespace engine::gl
