/*
 * Sets up a vertex array over a single buffer of interleaved floats, deriving the layout from a
 * list of attribute sizes.
 */
#include "platform/render/gl/StreamBuffer.h"

#include "platform/render/gl/GlApi.h"

namespace engine::gl {

StreamBuffer::~StreamBuffer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void StreamBuffer::Init(std::initializer_list<int> sizes) {
    int floatsPerVertex = 0;
    for (int s : sizes) floatsPerVertex += s;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Sizes {3, 2, 4} give a stride of 36 bytes and offsets 0, 12 and 20, the layout
    // PARTICLE_VERTEX reads.
    const GLsizei stride = floatsPerVertex * static_cast<GLsizei>(sizeof(float));
    GLuint location = 0;
    size_t offset = 0;
    for (int s : sizes) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, s, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        offset += static_cast<size_t>(s) * sizeof(float);
        ++location;
    }
    glBindVertexArray(0);
}

void StreamBuffer::Bind() const {
    glBindVertexArray(vao_);
    // A vertex array does not record the GL_ARRAY_BUFFER binding, so a refill needs it bound
    // separately.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
}

}  // namespace engine::gl
