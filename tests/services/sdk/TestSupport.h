#pragma once
// Small helpers shared by the SDK tests: waiting for another thread with a
// deadline, a temporary directory removed at the end of a test, and the
// desktop ad networks' timings pinned for the cases.
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include "services/ads/sdk/DesktopAdConfig.h"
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

// Every load fills, and each time is pinned here rather than left to the
// network's defaults, which the cases' timings must not follow.
inline adsdk::DesktopAdConfig pinnedAdConfig() {
    adsdk::DesktopAdConfig config;
    config.loadLatencySeconds = 1.0;
    config.fillRate = 1.0;
    config.initSeconds = 0.5;
    config.interstitialSeconds = 5.0;
    config.skipAfterSeconds = 2.0;
    config.rewardedSeconds = 10.0;
    config.bannerRefreshSeconds = 30.0;
    return config;
}

}  // namespace sdktest
