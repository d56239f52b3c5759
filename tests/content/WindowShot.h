#pragma once
// Saves a window fixture's next frame as a picture next to the test program
// (to look at) and returns its pixels. Only for content_window_tests, which
// defines the pictures' folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/Renderer.h"

namespace content::test {

template <class Step>
eng::Image shootNextFrame(eng::Renderer& renderer, const std::string& file, Step&& step) {
    const std::string path = std::string(SKYRACE_CONTENT_TEST_OUTPUT_DIR) + "/" + file;
    bool saved = false;
    renderer.requestScreenshot(path, [&](bool ok) { saved = ok; });
    step();
    EXPECT_TRUE(saved && std::filesystem::exists(path)) << path;
    return renderer.readPixels();
}

}  // namespace content::test
