#pragma once
// GlProgram: one linked GLSL program (vertex + fragment shader). Owns the GL
// object; needs the context it was built in to be current when used or destroyed.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::gl {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links sources without a #version line (shaders::VERSION_HEADER goes in
    // front of each); false with "<name>: <the driver's log>" in `error`.
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const;
    // Location of a uniform, -1 when the program has none of that name (or it was optimised away).
    int Uniform(const char* name) const;
    uint32_t Id() const { return id_; }

private:
    uint32_t id_ = 0;
};

}  // namespace engine::gl
