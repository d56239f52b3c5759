/*
 * Checks that an image holds all its rows, flips them into a temporary buffer and hands that to
 * stb_image_write. The define ahead of the include places the library's function bodies in this
 * source; a second source doing so would clash at link time.
 */
#include "engine/render/ImageFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstring>
#include <vector>

#include "engine/core/Log.h"

namespace eng {

bool writePng(const std::string& path, const Image& image) {
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() < row * static_cast<std::size_t>(image.height)) {
        Log::error("RENDER: cannot write {}: empty or short image", path);
        return false;
    }
    // Memory row 0 is the picture's bottom: with height 3 it goes to row 2.
    std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&flipped[static_cast<std::size_t>(image.height - 1 - y) * row],
                    &image.rgba[static_cast<std::size_t>(y) * row], row);
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, flipped.data(), static_cast<int>(row))) {
        Log::error("RENDER: cannot write {}", path);
        return false;
    }
    return true;
}

}  // namespace eng
