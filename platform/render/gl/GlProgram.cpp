/*
 * Compiles a vertex and a fragment shader, links them into a program and passes the driver's log
 * back as one line of error text. The object keeps the linked program, and Build can be called
 * again to replace it.
 */
#include "platform/render/gl/GlProgram.h"

#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/Shaders.h"

#include <vector>

namespace engine::gl {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so an empty log still reads as a terminated string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    std::string s(text.data());
    for (char& c : s) {
        if (c == '\n') c = ' ';
    }
    return s;
}

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    // GL joins the strings in order; the version line has to come before any other code.
    const char* const parts[] = {shaders::VERSION_HEADER, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource, std::string& error) {
    std::string reason;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, reason);
    // Skipped when the vertex shader failed, so the reason stays that of the first failure.
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, reason) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        error = std::string(name) + ": " + reason;
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go away with the program, on the
    // failure path too.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = std::string(name) + ": link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    // The old program is dropped only after a successful link, so a failed rebuild leaves it
    // usable. Uniform locations taken from it must be looked up again.
    if (id_) glDeleteProgram(id_);
    id_ = program;
    return true;
}

void GlProgram::Use() const { glUseProgram(id_); }

int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

}  // namespace engine::gl
