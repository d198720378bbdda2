#pragma once
// A picture read back from the screen, and writing it as a PNG (stb_image_write).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Color.hpp"

namespace engine {

/// An RGBA picture, 8 bits a channel, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    /// The colour at column x, row y counted from the top; transparent black outside.
    Color pixel(int x, int y) const;
};

class Screenshot {
public:
    /// Writes `image` to `file` as a PNG; false with the reason in `error`.
    static bool writePng(const Image& image, const std::filesystem::path& file, std::string& error);
    /// "quorbel-<local time>.png", the name F12 saves under.
    static std::string timestampedName();
};

}  // namespace engine
