#pragma once
// StreamBuffer: a vertex array with one buffer of interleaved float attributes,
// refilled every frame (particles, UI quads). Owns its GL objects; make and use it
// with the GL context current.

#include <cstdint>
#include <initializer_list>

namespace engine::gl {

class StreamBuffer {
public:
    StreamBuffer() = default;
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;
    ~StreamBuffer();

    // Makes the array; attribute i (location i) takes sizes[i] floats, in that order per vertex.
    void Init(std::initializer_list<int> sizes);
    // Binds the array and its buffer for a refill and a draw.
    void Bind() const;

private:
    uint32_t vao_ = 0, vbo_ = 0;
};

}  // namespace engine::gl
