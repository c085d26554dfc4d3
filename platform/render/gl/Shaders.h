#pragma once
// GLSL sources of the backend's programs, written in the common part of GLSL 3.30
// and GLSL ES 3.00, without their #version line: GlProgram puts the line (and the
// ES precisions) of the build's GL in front, see VERSION_HEADER.

namespace engine::gl::shaders {

// "#version 330 core" on desktop GL; "#version 300 es" and default precisions on GL ES.
extern const char* const VERSION_HEADER;

// Lit meshes: material colour x texture, one directional light with a filtered
// (percentage-closer) shadow lookup, and a sky/ground ambient term.
extern const char* const MESH_VERTEX;
extern const char* const MESH_FRAGMENT;
// Depth only, from the light (the shadow map).
extern const char* const SHADOW_VERTEX;
extern const char* const SHADOW_FRAGMENT;
// The sky: a full-screen triangle at the far plane; a gradient in the sky
// material's colour with its texture (an equirectangular panorama turned by
// "_Rotation") blended over by the texture's alpha.
extern const char* const SKY_VERTEX;
extern const char* const SKY_FRAGMENT;
// Camera-facing particle quads with a soft round spot.
extern const char* const PARTICLE_VERTEX;
extern const char* const PARTICLE_FRAGMENT;
// A kept picture drawn over the screen, giving way through a widening round opening.
extern const char* const TRANSITION_VERTEX;
extern const char* const TRANSITION_FRAGMENT;
// UI quads in screen pixels: RGBA pictures or alpha-only glyphs, tinted.
extern const char* const UI_VERTEX;
extern const char* const UI_FRAGMENT;

}  // namespace engine::gl::shaders
