#pragma once
// For windowed tests that cannot get a window or a GL context. On a
// developer's machine without a display the case is skipped (and reported as
// skipped); where a display is required (CI sets SKYRACE_REQUIRE_DISPLAY=1, or
// CI is set) it fails and says which case had none, so a broken X server
// cannot turn the picture checks green.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace skytest {

inline bool envSays(const char* name) {
    const char* v = std::getenv(name);
    if (v == nullptr) return false;
    const std::string s(v);
    return !s.empty() && s != "0" && s != "false" && s != "no" && s != "off";
}

inline bool displayRequired() {
    const char* require = std::getenv("SKYRACE_REQUIRE_DISPLAY");
    if (require != nullptr && *require != '\0') return envSays("SKYRACE_REQUIRE_DISPLAY");
    return envSays("CI");
}

inline std::string currentCaseName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("?");
}

}  // namespace skytest

// Ends the current case (a test body or SetUp) when there is no window to draw in.
#define SKY_NO_DISPLAY(why)                                                                         \
    do {                                                                                            \
        if (::skytest::displayRequired()) {                                                         \
            FAIL() << "windowed test " << ::skytest::currentCaseName() << " has no display (" << why \
                   << "); a display is required here: run it under xvfb-run";                       \
        } else {                                                                                    \
            GTEST_SKIP() << "no display: " << why;                                                  \
        }                                                                                           \
    } while (0)
