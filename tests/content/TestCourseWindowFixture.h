#pragma once
// The Test Course in a real window, with what the windowed tests do with it:
// save the next frame as a picture (next to the test program, to look at)
// and read pixels back. Only for content_window_tests, which defines the
// pictures' folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/Renderer.h"
#include "tests/content/TestCourseFixture.h"
#include "tests/content/WindowShot.h"

namespace content::test {

struct TestCourseWindowFixture : TestCourseFixture {
    TestCourseWindowFixture() : TestCourseFixture(true) {}

    // Saves the next frame and returns its pixels.
    eng::Image shoot(const std::string& file) {
        return shootNextFrame(*renderer, file, [this] { step(); });
    }
    static eng::Color pixel(const eng::Image& img, eng::Vec2 p) {
        const int x = std::clamp(static_cast<int>(p.x), 0, img.width - 1);
        const int y = std::clamp(static_cast<int>(p.y), 0, img.height - 1);
        const std::size_t i = static_cast<std::size_t>((y * img.width + x) * 4);
        return {img.rgba[i] / 255.0f, img.rgba[i + 1] / 255.0f, img.rgba[i + 2] / 255.0f, 1.0f};
    }
};

}  // namespace content::test
