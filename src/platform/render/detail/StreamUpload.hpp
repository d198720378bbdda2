#pragma once
// Per-frame data (quads, instances, merged models) is written into buffers that keep their
// store from frame to frame and grow when a frame needs more. Giving a buffer a fresh store each
// frame (glBufferData) makes a software driver allocate and free it every time: the big ones
// come from the kernel as fresh pages, each one faulted in, which cost more than the drawing.

#include <cstddef>

namespace engine::gl {

class StreamUpload {
public:
    /// Writes `bytes` bytes of `data` at the start of the buffer bound to `target` (which must
    /// be the buffer this belongs to), growing its store first when it is too small.
    void write(unsigned target, const void* data, std::size_t bytes);

private:
    std::size_t capacity_ = 0;
};

}  // namespace engine::gl
