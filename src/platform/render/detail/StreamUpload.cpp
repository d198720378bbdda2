#include "platform/render/detail/StreamUpload.hpp"

#include <algorithm>

#include "platform/render/detail/GlApi.hpp"

namespace engine::gl {

void StreamUpload::write(unsigned target, const void* data, std::size_t bytes) {
    if (bytes == 0) return;
    if (bytes > capacity_) {
        // Half again what is asked for, so a count that creeps up does not grow it every frame.
        capacity_ = std::max<std::size_t>(bytes + bytes / 2, 4096);
        api.BufferData(target, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    api.BufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace engine::gl
