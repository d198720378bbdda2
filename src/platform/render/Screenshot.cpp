#include "platform/render/Screenshot.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include <chrono>
#include <ctime>
#include <limits>

namespace engine {

Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return transparentBlack;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return Color(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
}

bool Screenshot::writePng(const Image& image, const std::filesystem::path& file, std::string& error) {
    if (image.width <= 0 || image.height <= 0) {
        error = "nothing to save: the picture is empty";
        return false;
    }
    if (stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) {
        error = "could not write " + file.string();
        return false;
    }
    return true;
}

Image Screenshot::readPng(const unsigned char* data, std::size_t size) {
    Image image;
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) return image;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &image.width, &image.height, &channels, 4);
    if (pixels == nullptr) return {};
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    stbi_image_free(pixels);
    return image;
}

std::string Screenshot::timestampedName() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    char name[64];
    std::snprintf(name, sizeof name, "quorbel-%s-%03d.png", stamp, static_cast<int>(ms));
    return name;
}

}  // namespace engine
