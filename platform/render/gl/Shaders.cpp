#include "platform/render/gl/Shaders.h"

#include "platform/render/gl/GlApi.h"

namespace engine::gl::shaders {

const char* const VERSION_HEADER = GL_IS_ES ? "#version 300 es\n"
                                              "precision highp float;\n"
                                              "precision highp int;\n"
                                              "precision highp sampler2D;\n"
                                              "precision highp sampler2DShadow;\n"
                                            : "#version 330 core\n";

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
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vLightClip = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

const char* const MESH_FRAGMENT = R"(in vec3 vNormal;
in vec2 vUv;
in vec4 vLightClip;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uLightDirection;  // unit, towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uShadowTexel;    // one texel of the shadow map in its coordinates
out vec4 fragColor;

float Lit(vec3 n) {
    vec3 p = vLightClip.xyz / vLightClip.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
    float slope = 1.0 - clamp(dot(n, uLightDirection), 0.0, 1.0);
    float bias = 0.0008 + 0.0025 * slope;
    // Four taps half a texel apart; each is itself a 2x2 filtered comparison (linear filtering
    // on a depth texture), so the edge is soft over about two texels.
    float sum = 0.0;
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y)
            sum += texture(uShadowMap, vec3(p.xy + (vec2(x, y) - 0.5) * uShadowTexel, p.z - bias));
    return sum * 0.25;
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec4 base = uColor * texture(uTexture, vUv);
    float diffuse = max(dot(n, uLightDirection), 0.0);
    float light = diffuse > 0.0 ? diffuse * Lit(n) : 0.0;
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    fragColor = vec4(base.rgb * (ambient + uLightColor * light), base.a);
}
)";

const char* const SHADOW_VERTEX = R"(layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); }
)";

const char* const SHADOW_FRAGMENT = R"(void main() {}
)";

const char* const SKY_VERTEX = R"(out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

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
