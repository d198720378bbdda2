#pragma once
// A picture read back from the screen, and writing it as a PNG (stb_image_write); reading
// one (stb_image), for the pictures a program carries, such as its window's icon.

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
    [[nodiscard]] static bool writePng(const Image& image, const std::filesystem::path& file, std::string& error);
    /// The RGBA picture a PNG's `size` bytes at `data` hold; an empty Image (no width) when
    /// they are no PNG stb_image reads.
    static Image readPng(const unsigned char* data, std::size_t size);
    /// "quorbel-<local time>.png", the name F12 saves under.
    static std::string timestampedName();
};

}  // namespace engine
