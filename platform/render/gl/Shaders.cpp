/*
 * Holds the GLSL text of the renderer's programs, in vertex and fragment pairs whose out and in
 * variables must agree in name and type or the program will not link. VERSION_HEADER has to come
 * first in each source, and MESH_FRAGMENT also needs PATTERN defined ahead of it. The shadow pair
 * fills a depth map from the light, which the mesh pair then looks up with the same light matrix,
 * so the map has to be drawn before the meshes. The sky and transition pairs read no vertex
 * attributes, while the particle and UI pairs take positions already laid out on the CPU.
 */
#include "platform/render/gl/Shaders.h"

#include "platform/render/gl/GlApi.h"

namespace engine::gl::shaders {

// GLSL ES gives fragment shaders no default precision for float or sampler2DShadow, so without
// these lines the sources would not compile there; desktop GLSL needs none. The #version line must
// be the first thing in a shader, and the closing newline lets a #define or the source itself
// follow directly.
const char* const VERSION_HEADER = GL_IS_ES ? "#version 300 es\n"
                                              "precision highp float;\n"
                                              "precision highp int;\n"
                                              "precision highp sampler2D;\n"
                                              "precision highp sampler2DShadow;\n"
                                            : "#version 330 core\n";

// The normal has a matrix of its own because under uneven scaling uModel would tilt it off the
// surface. It is left at whatever length results, since interpolation changes the length anyway
// and the fragment stage normalises. Position and normal also go through untransformed: patterns
// built on vLocal stick to a moving object, while those built on vWorld run on unbroken across
// neighbouring objects. The divide by w for vLightClip is left to Lit.
const char* const MESH_VERTEX = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightClip;
out vec3 vWorld;
out vec3 vLocal;
out vec3 vLocalNormal;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vLightClip = uLightViewProjection * world;
    vWorld = world.xyz;
    vLocal = aPosition;
    vLocalNormal = aNormal;
    gl_Position = uViewProjection * world;
}
)";

// Works in order: turn the normals of back faces, choose cut-face or pattern colour, light it,
// then add glow and haze. Lit runs only where the surface faces the light; points outside the
// shadow map count as lit, and its bias grows from 0.0006 facing the light to 0.0026 edge-on,
// against self-shadowing. Bevel adds 1.0e4 on the face's own axis because the distance there is 0
// and would darken the whole face. Courses shifts every second row by half a block. uPatternScale
// is a divisor and must not be 0; uHaze.x must lie below uHaze.y for smoothstep.
const char* const MESH_FRAGMENT = R"(in vec3 vNormal;
in vec2 vUv;
in vec4 vLightClip;
in vec3 vWorld;
in vec3 vLocal;
in vec3 vLocalNormal;
uniform vec4 uColor;
uniform vec3 uInner;          // the material's second colour (cut faces, earth, mortar)
uniform float uPatternScale;
uniform int uVariant;         // which of the patterns a program draws (0 its first)
uniform vec3 uBoundsMin;      // the mesh's local bounds
uniform vec3 uBoundsMax;
uniform int uCutFace;         // 1 while the cut faces are drawn
uniform float uGlow;          // cut faces towards white-hot
uniform float uTime;          // game seconds (moving water)
uniform vec3 uCamera;
uniform sampler2D uTexture;
uniform int uTextured;         // 1 when uTexture holds a picture (else it is not read)
uniform sampler2DShadow uShadowMap;
uniform vec3 uLightDirection;  // unit, towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uShadowTexel;    // one texel of the shadow map in its coordinates
uniform vec3 uHazeColor;
uniform vec3 uHaze;            // world z where the haze starts, z where it is full, its strength
out vec4 fragColor;

float Lit(vec3 n) {
    vec3 p = vLightClip.xyz / vLightClip.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    float slope = 1.0 - clamp(dot(n, uLightDirection), 0.0, 1.0);
    float bias = 0.0006 + 0.0020 * slope;
    // Far back in the haze one filtered tap is soft enough.
    if (vWorld.z > uHaze.x + 2.0) return texture(uShadowMap, vec3(p.xy, p.z - bias));
    // Four taps 1.5 texels apart, each a 2x2 filtered comparison: a soft edge about
    // three texels wide.
    float sum = 0.0;
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y)
            sum += texture(uShadowMap, vec3(p.xy + (vec2(float(x), float(y)) - 0.5) * 1.5 * uShadowTexel, p.z - bias));
    return sum * 0.25;
}

float Hash(vec2 p) {
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}

float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x),
               u.y);
}

// The two coordinates across a face whose normal is `n` (horizontal first, then vertical).
vec2 Across(vec3 p, vec3 n) {
    vec3 a = abs(n);
    if (a.x >= a.y && a.x >= a.z) return p.zy;
    if (a.y >= a.z) return p.xz;
    return p.xy;
}

// 0 on the edges of the mesh's box, 1 from `width` inwards: bevelled, outlined blocks.
float Bevel(float width) {
    vec3 d = min(vLocal - uBoundsMin, uBoundsMax - vLocal);
    d += step(0.7, abs(normalize(vLocalNormal))) * 1.0e4;  // not across the face's own axis
    return smoothstep(0.0, width, min(d.x, min(d.y, d.z)));
}

vec3 Wood(vec3 base, vec3 n) {
    vec3 size = uBoundsMax - uBoundsMin;
    vec3 p = vLocal / uPatternScale;
    vec3 a = abs(n);
    float along, across, endGrain;
    vec2 ring;
    if (size.x >= size.y && size.x >= size.z) {
        along = p.x; across = p.y + p.z; endGrain = step(0.7, a.x);
        ring = p.yz - (uBoundsMin.yz + uBoundsMax.yz) * 0.5 / uPatternScale;
    } else if (size.y >= size.z) {
        along = p.y; across = p.x + p.z; endGrain = step(0.7, a.y);
        ring = p.xz - (uBoundsMin.xz + uBoundsMax.xz) * 0.5 / uPatternScale;
    } else {
        along = p.z; across = p.x + p.y; endGrain = step(0.7, a.z);
        ring = p.xy - (uBoundsMin.xy + uBoundsMax.xy) * 0.5 / uPatternScale;
    }
    float warp = Noise(vec2(along * 0.9, across * 3.0));
    float grain = 0.5 + 0.5 * sin((across * 9.0 + warp * 2.2) * 3.14159);
    float rings = 0.5 + 0.5 * sin((length(ring) * 9.0 + warp) * 3.14159);
    float line = mix(grain, rings, endGrain);
    return base * (0.88 + 0.1 * line + 0.06 * warp) * mix(0.62, 1.0, Bevel(0.05));
}

vec3 Planks(vec3 base, vec3 n) {
    vec2 s = Across(vLocal, n) / uPatternScale;
    float board = s.x / 0.3;
    float seam = min(fract(board), 1.0 - fract(board)) * 0.3;
    float tint = 0.9 + 0.12 * Hash(vec2(floor(board), 7.0));
    float grain = 0.95 + 0.05 * sin((s.y * 3.0 + sin(board * 7.0 + s.y * 2.0)) * 6.2832);
    vec3 c = base * tint * grain * mix(0.55, 1.0, smoothstep(0.008, 0.02, seam));
    float frame = Bevel(0.12);
    return mix(base * 1.08 * mix(0.6, 1.0, Bevel(0.03)), c, step(0.5, frame));
}

vec3 Courses(vec3 base, vec3 mortarColor, vec2 s, float height, float length, float mortarWidth) {
    float row = floor(s.y / height);
    float x = s.x / length + 0.5 * mod(row, 2.0) + 0.17 * Hash(vec2(row, 3.0));
    vec2 f = vec2(fract(x) * length, fract(s.y / height) * height);
    float edge = min(min(f.x, length - f.x), min(f.y, height - f.y));
    float h = Hash(vec2(floor(x), row));
    vec3 c = base * (0.84 + 0.22 * h) * (0.95 + 0.05 * sin(s.x * 23.0 + s.y * 17.0 + h * 6.0));
    c *= mix(0.82, 1.0, smoothstep(0.0, height * 0.45, f.y));  // a little shade under each course
    return mix(mortarColor, c, smoothstep(mortarWidth * 0.5, mortarWidth, edge));
}

// Round pebbles scattered on a grid of `cells` per unit: 0 off, 1 on a pebble.
float Pebbles(vec2 s, float cells) {
    vec2 c = floor(s * cells);
    float h = Hash(c);
    vec2 centre = vec2(fract(h * 7.13), fract(h * 3.71)) * 0.5 + 0.25;
    float r = 0.14 + 0.14 * fract(h * 11.3);
    return step(0.7, h) * (1.0 - smoothstep(r - 0.05, r, length(fract(s * cells) - centre)));
}

vec3 Ground(vec3 grass, vec3 earth, vec3 n) {
    if (n.y > 0.6) {
        vec2 q = vWorld.xz / uPatternScale;
        float m = Noise(q * 2.3);
        float blades = Hash(floor(q * vec2(28.0, 9.0)));
        return grass * (0.8 + 0.24 * m + 0.06 * blades);
    }
    vec2 s = Across(vWorld, n) / uPatternScale;
    float below = (uBoundsMax.y - vLocal.y) / uPatternScale;  // under the mesh's top: the turf
    float depth = -vWorld.y / uPatternScale;                  // under the walking level: soil, then rock
    float lip = 0.15 + 0.04 * sin(s.x * 13.0) + 0.03 * sin(s.x * 5.3 + 1.7);
    float mottle = Noise(s * 3.0);
    if (below < lip) return grass * (0.74 + 0.24 * mottle);
    vec3 c;
    float rockStart = 3.6 + 0.4 * sin(s.x * 0.9);
    if (depth < rockStart + 0.15) {
        float layer = (vWorld.y / uPatternScale + 0.2 * sin(s.x * 0.6) + 0.1 * sin(s.x * 1.7)) / 1.3;
        float band = floor(layer);
        c = earth * (0.88 + 0.16 * Hash(vec2(band, 5.0))) * (0.92 + 0.1 * mottle);
        c *= mix(0.8, 1.0, smoothstep(0.0, 0.07, fract(layer)));  // a thin seam between the layers
        c = mix(c, mix(earth, vec3(0.78, 0.72, 0.64), 0.55), Pebbles(s + vec2(band * 0.37, 0.0), 3.2) * 0.75);
    } else {
        vec3 rock = mix(vec3(0.42, 0.4, 0.38), earth * 0.7, 0.3);
        c = Courses(rock, rock * 0.5, s + vec2(mottle * 0.3, 0.0), 0.75, 1.5, 0.07);
    }
    c *= mix(1.0, 0.45, smoothstep(1.0, 11.0, depth));
    return mix(c, earth * 0.55, (1.0 - smoothstep(0.0, 0.06, below - lip)) * 0.9);  // shade under the turf
}

vec3 Water(vec3 base, vec3 n) {
    if (n.y > 0.6) {
        vec2 q = vWorld.xz / uPatternScale;
        float r = Noise(q * 2.5 + vec2(uTime * 0.4, uTime * 0.25));
        return base * (0.85 + 0.4 * r);
    }
    vec2 s = Across(vWorld, n) / uPatternScale;
    float streak = Noise(vec2(s.x * 3.5, s.y * 0.35 + uTime * 1.8));
    float foam = smoothstep(0.7, 0.95, streak * (0.6 + 0.4 * sin(s.y * 2.3 + uTime * 9.0)));
    return mix(base * (0.8 + 0.35 * streak), vec3(0.92, 0.97, 1.0), foam * 0.6);
}

// PATTERN is defined when the program is built: one program per SurfacePattern, but for those
// cheap or alike enough to share one (plain, stone, brick and shingles; wood and planks; plaster
// and leaves; water and metal), told apart by uVariant, where alike with their own figures chosen
// as values, so that a pixel runs little of the others' code.
vec3 Patterned(vec3 base, vec3 n, vec3 ln) {
#if PATTERN == 1
    // Wood; planks (uVariant 1).
    if (uVariant == 1) return Planks(base, ln);
    return Wood(base, ln);
#elif PATTERN == 3
    // Stone; brick (uVariant 1) in world coordinates, with the mortar in the inner colour, no bevel;
    // shingles (uVariant 2); plain (uVariant 3).
    if (uVariant == 3) return base;
    if (uVariant == 2) {
        vec2 s = Across(vWorld, n) / uPatternScale;
        float row = s.y / 0.42;
        float x = s.x / 0.55 + 0.5 * mod(floor(row), 2.0);
        float split = min(fract(x), 1.0 - fract(x)) * 0.55;
        float shade = 0.72 + 0.32 * fract(row);
        return base * shade * mix(0.6, 1.0, smoothstep(0.01, 0.03, split)) *
               (0.92 + 0.1 * Hash(vec2(floor(x), floor(row))));
    }
    bool brick = uVariant == 1;
    vec2 s = (brick ? Across(vWorld, n) : Across(vLocal, ln)) / uPatternScale;
    vec3 c = Courses(base, brick ? uInner : base * 0.55, s, brick ? 0.36 : 0.42, brick ? 0.82 : 0.75,
                     brick ? 0.06 : 0.05);
    return brick ? c : c * mix(0.7, 1.0, Bevel(0.04));
#elif PATTERN == 4
    return Ground(base, uInner, n);
#elif PATTERN == 6
    // Plaster; leaves (uVariant 1).
    vec2 s = Across(vWorld, n) / uPatternScale;
    float noise = Noise(s * (uVariant == 1 ? 1.3 : 1.7));
    if (uVariant == 1) {
        float m = noise * 0.7 + 0.15 * (sin(s.x * 5.0 + sin(s.y * 4.0) * 2.0) + 1.0);
        return base * (0.62 + 0.62 * m);
    }
    return base * (0.92 + 0.08 * noise + 0.02 * sin(s.x * 37.0 + s.y * 29.0));
#elif PATTERN == 9
    // Water; metal (uVariant 1).
    if (uVariant == 1) {
        vec2 s = Across(vWorld, n) / uPatternScale;
        return base * (0.9 + 0.1 * sin(s.x * 60.0 + sin(s.y * 3.0) * 4.0)) * mix(0.75, 1.0, Bevel(0.03));
    }
    return Water(base, n);
#else
    return base;
#endif
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 ln = vLocalNormal;
    if (!gl_FrontFacing) {
        n = -n;
        ln = -ln;
    }
    // Branches rather than selects, so that what is not needed is not run.
    vec4 base = uColor;
    if (uTextured == 1) base *= texture(uTexture, vUv);
    vec3 albedo;
    if (uCutFace == 1)
        albedo = mix(base.rgb, vec3(1.0, 0.98, 0.9), uGlow);
    else
        albedo = Patterned(base.rgb, n, ln);
    float light = max(dot(n, uLightDirection), 0.0);
    if (light > 0.0) light *= Lit(n);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 colour = albedo * (ambient + uLightColor * light);
#if PATTERN == 9
    // Wet and metal (uVariant 1) surfaces catch the light.
    vec3 toEye = normalize(uCamera - vWorld);
    float specular = pow(max(dot(reflect(-uLightDirection, n), toEye), 0.0), uVariant == 1 ? 16.0 : 40.0);
    colour += uLightColor * specular * (uVariant == 1 ? 0.35 : 0.5) * (0.3 + 0.7 * light);
#endif
    if (uCutFace == 1) colour += vec3(1.0, 0.9, 0.7) * uGlow * 0.8;
    float haze = smoothstep(uHaze.x, uHaze.y, vWorld.z) * uHaze.z;
    fragColor = vec4(mix(colour, uHazeColor, haze), base.a);
}
)";

// Applies the same uModel and uLightViewProjection product that MESH_VERTEX puts in vLightClip. If
// the two differ, the stored depths no longer match the compared ones and shadows shift or vanish.
// Only the position at location 0 is read, so a mesh's vertex layout serves both passes.
const char* const SHADOW_VERTEX = R"(layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); }
)";

// Empty because the fixed depth write is all the shadow map needs; GL ES still requires a fragment
// stage before it will link the program.
const char* const SHADOW_FRAGMENT = R"(void main() {}
)";

// Builds one triangle from gl_VertexID alone, so it is drawn as three vertices with no buffer: 0
// gives (-1, -1), 1 gives (3, -1) and 2 gives (-1, 3). That covers the whole screen, and the rest
// is clipped. With z equal to w the depth comes out as 1, the same as a buffer cleared to 1, so
// the depth test has to let equal values through.
const char* const SKY_VERTEX = R"(out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Turns the pixel into a view direction, then into azimuth and elevation. Looking along +z with no
// rotation gives u = 0, along +x u = 0.25, and straight up v = 1; a negative u relies on the
// texture repeating across. The clamp keeps rounding from pushing d.y outside asin's range. Level
// 0 is read explicitly because u jumps by a whole turn where atan wraps, and automatic level
// selection would draw a blurred seam there. At elevation 0 the gradient already holds about 7% of
// the zenith colour.
const char* const SKY_FRAGMENT = R"(in vec2 vNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTanHalf;      // tangent of half the field of view, across and up
uniform float uRotation;    // radians the panorama is turned about y
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform sampler2D uTexture;
out vec4 fragColor;
const float PI = 3.14159265;
void main() {
    vec3 d = normalize(uForward + vNdc.x * uTanHalf.x * uRight + vNdc.y * uTanHalf.y * uUp);
    float elevation = asin(clamp(d.y, -1.0, 1.0));
    vec3 gradient = mix(uHorizon, uZenith, smoothstep(-0.15, 0.75, elevation));
    gradient *= mix(0.85, 1.0, smoothstep(-0.6, 0.0, elevation));  // darker below the horizon
    vec2 uv = vec2((atan(d.x, d.z) + uRotation) / (2.0 * PI), 0.5 + elevation / PI);
    vec4 picture = textureLod(uTexture, uv, 0.0);
    fragColor = vec4(mix(gradient, picture.rgb, picture.a), 1.0);
}
)";

// There is no model matrix: aPosition is a corner already placed in the world, so whoever fills
// the buffer turns the quad towards the camera. aCorner carries the offset from the quad's middle,
// which the fragment stage reads as a radius.
const char* const PARTICLE_VERTEX = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Alpha stays full out to radius 0.55 and reaches 0 at radius 1, so a particle of alpha 0.8 has
// 0.4 left at 0.775. The discard skips pixels too faint to see, including the quad's corners
// beyond the circle. The middle is mixed halfway to white, turning pure red into (1, 0.5, 0.5),
// and the plain colour is back by radius 0.45. The colour is not multiplied by alpha, so the blend
// has to do that.
const char* const PARTICLE_FRAGMENT = R"(in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (a <= 0.003) discard;
    vec3 core = mix(vColor.rgb, vec3(1.0), 0.5 * (1.0 - smoothstep(0.0, 0.45, r)));
    fragColor = vec4(core, a);
}
)";

// Uses the same three-vertex triangle as SKY_VERTEX, but at z = 0, since it lies over the finished
// picture rather than behind it. The visible part of vUv runs from 0 to 1; the triangle's far
// corners reach 2 and are clipped.
const char* const TRANSITION_VERTEX = R"(out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Distances are in screen heights, which keeps the opening round on a wide screen. keep goes out
// as alpha, so blending must be on for the new picture to show through. At progress 0 the radius
// is 0 and keep is 1 everywhere. At 1, with an aspect of 16:9, the corner is 1.02 away and the
// radius 1.14; the 0.12 margin exceeds the 0.1 soft edge, so nothing of the old picture remains.
// Easing puts the radius at 75% of its reach when progress is 0.5.
const char* const TRANSITION_FRAGMENT = R"(in vec2 vUv;
uniform sampler2D uTexture;
uniform float uProgress;  // 0 .. 1
uniform float uAspect;    // width / height
out vec4 fragColor;
void main() {
    // A round opening from the middle, easing out, that has passed the corners at the end.
    vec2 d = (vUv - 0.5) * vec2(uAspect, 1.0);
    float reach = 0.5 * length(vec2(uAspect, 1.0)) + 0.12;
    float t = 1.0 - (1.0 - uProgress) * (1.0 - uProgress);
    float radius = t * reach;
    float keep = smoothstep(radius - 0.1, radius, length(d));
    vec3 old = texture(uTexture, vUv).rgb;
    // The old picture darkens a little towards the opening's rim.
    old *= mix(0.75, 1.0, smoothstep(radius, radius + 0.25, length(d)));
    fragColor = vec4(old, keep);
}
)";

// Maps pixels to clip space with the origin at the bottom left and y upwards: on an 800 x 600
// screen, (400, 150) becomes (0, -0.5). uScreen must not be 0 in either direction. aGlyph travels
// per vertex instead of as a uniform, so the kind can change from quad to quad within a draw; all
// corners of a quad should carry the same value.
const char* const UI_VERTEX = R"(layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGlyph;
uniform vec2 uScreen;  // pixels
out vec2 vUv;
out vec4 vColor;
out float vGlyph;
void main() {
    vUv = aUv;
    vColor = aColor;
    vGlyph = aGlyph;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A glyph's red channel is its coverage and scales only the alpha, so a coverage of 0.5 under a
// tint of alpha 0.8 gives 0.4 in the full text colour. A picture is multiplied by the tint in all
// four channels, so a white tint leaves it unchanged. The 0.5 threshold tolerates an interpolated
// flag.
const char* const UI_FRAGMENT = R"(in vec2 vUv;
in vec4 vColor;
in float vGlyph;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = vGlyph > 0.5 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

}  // namespace engine::gl::shaders
