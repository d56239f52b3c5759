#pragma once
// An engine for a test on a fake clock, so that frames take the time the test
// gives them; headless unless it opens a window.
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

namespace testsupport {

inline eng::EngineConfig fakeClockConfig(bool windowed = false) {
    eng::EngineConfig config;
    config.clock = std::make_unique<eng::FakeClock>();
    config.headless = !windowed;
    return config;
}

}  // namespace testsupport
