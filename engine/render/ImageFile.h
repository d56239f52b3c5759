#pragma once
// PNG files from and for eng::Image (rows bottom to top in memory, top to
// bottom in the file). Writing uses stb_image_write.
#include <string>

#include "engine/render/DrawList2D.h"

namespace eng {

// Writes an RGBA8 image as PNG; false (and an error line) on failure.
bool writePng(const std::string& path, const Image& image);

}  // namespace eng
