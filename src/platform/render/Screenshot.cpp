/*
 * Saves pictures as PNG files, decodes them from memory and makes names for new screenshots. The
 * methods share one layout: rgba holds width * height * 4 bytes with no padding between rows.
 * Failure is reported by value: writePng returns false with a message, readPng returns an empty
 * Image.
 */
#include "platform/render/Screenshot.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>

namespace engine {

// In a picture 10 wide, column 3 of row 2 starts at byte (2 * 10 + 3) * 4 = 92.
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
    // Written through our own file, so a write or a close the system refuses (a full disk,
    // /dev/full, a file under /proc) is a failure and not a picture reported as saved.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        error = "could not write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    struct Sink {
        std::FILE* file;
        int error;
    } sink{out, 0};
    // Captures nothing, so it converts to the plain function pointer stb takes. That callback
    // cannot return a failure, so the first one is kept in the sink and later chunks are skipped.
    const auto put = [](void* context, void* data, int size) {
        auto* s = static_cast<Sink*>(context);
        if (s->error == 0 && std::fwrite(data, 1, static_cast<std::size_t>(size), s->file) != static_cast<std::size_t>(size)) {
            s->error = errno != 0 ? errno : EIO;
        }
    };
    const int encoded = stbi_write_png_to_func(put, &sink, image.width, image.height, 4, image.rgba.data(), image.width * 4);
    // Buffered bytes may reach the system only at the flush or the close, so both can fail after
    // every fwrite succeeded. The close runs regardless, and the earliest error is the one kept.
    if (sink.error == 0 && std::fflush(out) != 0) sink.error = errno;
    if (std::fclose(out) != 0 && sink.error == 0) sink.error = errno;
    if (encoded == 0 || sink.error != 0) {
        error = "could not write " + file.string() + ": " + (encoded == 0 ? "the picture could not be encoded" : std::strerror(sink.error));
        return false;
    }
    return true;
}

Image Screenshot::readPng(const unsigned char* data, std::size_t size) {
    Image image;
    // stb takes the length as an int, which a larger size would not fit.
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) return image;
    int channels = 0;
    // The final 4 asks for RGBA whatever channels the PNG has, which the copy below counts on.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &image.width, &image.height, &channels, 4);
    if (pixels == nullptr) return {};
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    stbi_image_free(pixels);
    return image;
}

std::string Screenshot::timestampedName() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    // Taken from the same instant as the seconds, so the two parts agree; 7 ms is printed as 007.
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
