#pragma once
// Whether the device is critically low on memory, asked of Android through
// the engine's Java bridge before every ad request: the heap share still
// free, the device's available RAM and the heap room against that RAM. Only
// the API levels in advisorSDKs are checked; on any other level (or without
// a bridge, or when the bridge cannot answer) the state is OK. The Java
// handles are made on the first check on a listed level and kept.
#include <array>
#include <cstdint>

#include "engine/core/Lifetime.h"
#include "engine/platform/JavaBridge.h"

namespace services {

class MemoryChecker {
public:
    enum class MemoryState { OK = 0, ApproachingLimit = 1, Critical = 2 };

    static constexpr std::array<int, 13> advisorSDKs{34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22};
    static constexpr double criticalHeap = 0.2;
    static constexpr std::int64_t criticalRamMB = 400;
    static constexpr double nearCriticalHeap = 0.3;
    static constexpr std::int64_t nearCriticalRamMB = 500;

    static inline eng::AppStatic<MemoryState> memoryState{MemoryState::OK};
    static inline eng::AppStatic<int> sdkVer{-1};
    static inline eng::AppStatic<eng::JavaClass> clsRuntime;
    static inline eng::AppStatic<eng::JavaObject> objRuntime;
    static inline eng::AppStatic<eng::JavaClass> androidPlayerClass;  // the engine's Android player class
    static inline eng::AppStatic<eng::JavaObject> currentActivity;
    static inline eng::AppStatic<eng::JavaObject> systemService;
    static inline eng::AppStatic<eng::JavaObject> memoryInfo;
    static inline eng::AppStatic<std::int64_t> maxHeap{0};
    static inline eng::AppStatic<std::int64_t> totalMemory{0};
    static inline eng::AppStatic<std::int64_t> freeMemory{0};
    static inline eng::AppStatic<std::int64_t> usedMemory{0};
    static inline eng::AppStatic<double> availableHeapPercentage{0.0};
    static inline eng::AppStatic<std::int64_t> avlRam{0};
    static inline eng::AppStatic<std::int64_t> avlRamMb{0};

    // Runs a fresh check.
    static bool NotEnoughMemory() { return checkMemory(); }
    static bool checkMemory();
    static void CalculateMemoryState();
    static bool isSDKMatched(int _sdkVer);
    static void calculateForAndroid();

private:
    static eng::JavaBridge* bridge();
    static bool makeHandles(eng::JavaBridge& java);
};

}  // namespace services
