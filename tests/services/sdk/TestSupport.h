#pragma once
// Small helpers shared by the SDK tests: waiting for another thread with a
// deadline, and a temporary directory removed at the end of a test.
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include "tests/support/TempDir.h"

namespace sdktest {

// Polls until `ready` holds or the deadline passes; returns whether it held.
inline bool waitUntil(const std::function<bool()>& ready, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

using testsupport::TempDir;

}  // namespace sdktest
