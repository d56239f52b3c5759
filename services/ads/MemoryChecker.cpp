/*
 * Reads heap and RAM figures through the Java bridge and grades them into memoryState, which
 * checkMemory reduces to critical or not. The results and the Java handles are static, so one set
 * serves every caller. A check first settles the API level and the handles, then takes fresh
 * readings, then grades them; a step that fails ends the check with OK.
 */
#include "services/ads/MemoryChecker.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace services {

eng::JavaBridge* MemoryChecker::bridge() {
    eng::Engine* engine = eng::Engine::current();
    return engine ? engine->service<eng::JavaBridge>() : nullptr;
}

bool MemoryChecker::checkMemory() {
    CalculateMemoryState();
    return memoryState.value() == MemoryState::Critical;
}

void MemoryChecker::CalculateMemoryState() { calculateForAndroid(); }

bool MemoryChecker::isSDKMatched(int _sdkVer) {
    return std::find(advisorSDKs.begin(), advisorSDKs.end(), _sdkVer) != advisorSDKs.end();
}

// Collects the handles in locals and stores them only once all exist, so a non-null memoryInfo
// means the whole set is usable. After a failure nothing is stored and the next check tries again.
bool MemoryChecker::makeHandles(eng::JavaBridge& java) {
    auto runtimeClass = java.FindClass("java.lang.Runtime");
    if (!runtimeClass.ok()) return false;
    auto runtime = java.CallStatic<eng::JavaObject>(runtimeClass.value(), "getRuntime");
    auto playerClass = java.FindClass(eng::kJavaPlayerClass);
    if (!runtime.ok() || !playerClass.ok()) return false;
    auto activity = java.GetStatic<eng::JavaObject>(playerClass.value(), "currentActivity");
    if (!activity.ok()) return false;
    auto service = java.Call<eng::JavaObject>(activity.value(), "getSystemService", {std::string("activity")});
    auto info = java.NewObject("android.app.ActivityManager$MemoryInfo");
    if (!service.ok() || !info.ok()) return false;
    clsRuntime = runtimeClass.value();
    objRuntime = runtime.value();
    androidPlayerClass = playerClass.value();
    currentActivity = activity.value();
    systemService = service.value();
    memoryInfo = info.value();
    return true;
}

void MemoryChecker::calculateForAndroid() {
    eng::JavaBridge* java = bridge();
    if (!java) {
        memoryState = MemoryState::OK;
        return;
    }
    if (memoryInfo.value().isNull()) {
        auto versionClass = java->FindClass("android.os.Build$VERSION");
        if (versionClass.ok()) sdkVer = java->GetStatic<std::int32_t>(versionClass.value(), "SDK_INT").valueOr(-1);
        // A bridge that cannot make the handles leaves ads running: the
        // check only ever blocks on figures it has read.
        if (isSDKMatched(sdkVer) && !makeHandles(*java)) {
            memoryState = MemoryState::OK;
            return;
        }
    }
    if (!isSDKMatched(sdkVer)) {
        memoryState = MemoryState::OK;
        return;
    }
    // Android fills the memoryInfo object in place, so this call has to precede the read of
    // availMem.
    auto filled = java->CallVoid(systemService, "getMemoryInfo", {memoryInfo.value()});
    auto max = java->Call<std::int64_t>(objRuntime, "maxMemory");
    auto total = java->Call<std::int64_t>(objRuntime, "totalMemory");
    auto free = java->Call<std::int64_t>(objRuntime, "freeMemory");
    auto avail = java->Get<std::int64_t>(memoryInfo, "availMem");
    if (!filled.ok() || !max.ok() || !total.ok() || !free.ok() || !avail.ok()) {
        memoryState = MemoryState::OK;
        return;
    }
    maxHeap = max.value();
    totalMemory = total.value();
    freeMemory = free.value();
    // The total is what the heap holds now, not its ceiling, so the free share is measured against
    // maxHeap: 384 MB used of 512 MB gives 0.25.
    usedMemory = totalMemory - freeMemory;
    availableHeapPercentage = 1.0 - static_cast<double>(usedMemory) / static_cast<double>(maxHeap);
    avlRam = avail.value();
    // Whole-number division drops the fraction: 419430399 bytes count as 399 MB and fall below the
    // limit of 400.
    avlRamMb = avlRam / 1048576;

    // One condition is enough. With 100 MB used of a 512 MB heap and 405 MB of RAM available, the
    // first two pass, but the heap could still grow by 412 MB, more than the RAM left, so the
    // state is Critical.
    if (availableHeapPercentage < criticalHeap || avlRamMb < criticalRamMB || maxHeap - usedMemory > avlRam)
        memoryState = MemoryState::Critical;
    else if (availableHeapPercentage < nearCriticalHeap || avlRamMb < nearCriticalRamMB)
        memoryState = MemoryState::ApproachingLimit;
    else
        memoryState = MemoryState::OK;
}

}  // namespace services
