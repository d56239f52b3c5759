#pragma once
// The Java bridge on the desktop. It answers exactly the classes and members
// the memory check uses, from this machine:
//   android.os.Build$VERSION.SDK_INT (int)         the API level setting (34 by default)
//   java.lang.Runtime.getRuntime() (Object)
//     maxMemory() (long)                           the maximum heap setting
//     totalMemory(), freeMemory() (long)           heap reserved and free in this process's
//                                                  allocator (glibc mallinfo2; /proc/self/statm
//                                                  resident size where that reports nothing)
//   <kJavaPlayerClass>.currentActivity (Object)
//     getSystemService("activity") (Object)        the activity manager
//       getMemoryInfo(MemoryInfo) (void)           fills it from /proc/meminfo
//   new android.app.ActivityManager$MemoryInfo()
//     availMem, totalMem (long)                    MemAvailable and MemTotal in bytes
// Anything else fails with an error that names what was asked for.
#include "engine/platform/JavaBridge.h"

#include <cstdint>
#include <map>
#include <string>

namespace eng {

struct DesktopJavaBridgeSettings {
    int apiLevel = 34;
    std::int64_t maxHeapBytes = 512LL * 1024 * 1024;
    std::string meminfoPath = "/proc/meminfo";  // tests point it at a prepared file
};

class DesktopJavaBridge final : public JavaBridge {
public:
    explicit DesktopJavaBridge(DesktopJavaBridgeSettings settings = {});

protected:
    JavaResult<JavaClass> findClass(const std::string& name) override;
    JavaResult<JavaObject> newObject(const std::string& className, const JavaArgs& args) override;
    JavaResult<JavaValue> getStaticField(const JavaClass& javaClass, const std::string& field, JavaType type) override;
    JavaResult<JavaValue> callStatic(const JavaClass& javaClass, const std::string& method, JavaType returns,
                                     const JavaArgs& args) override;
    JavaResult<JavaValue> callMethod(const JavaObject& object, const std::string& method, JavaType returns,
                                     const JavaArgs& args) override;
    JavaResult<JavaValue> getField(const JavaObject& object, const std::string& field, JavaType type) override;

private:
    struct MemoryInfo {
        std::int64_t availMem = 0;  // Java fields start at zero until getMemoryInfo fills them
        std::int64_t totalMem = 0;
    };

    bool known(const JavaObject& object) const;
    JavaResult<JavaValue> runtimeCall(const std::string& method, JavaType returns, const JavaArgs& args);
    JavaResult<JavaValue> activityCall(const std::string& method, JavaType returns, const JavaArgs& args);
    JavaResult<JavaValue> activityManagerCall(const std::string& method, JavaType returns, const JavaArgs& args);

    DesktopJavaBridgeSettings settings_;
    JavaObject runtime_;
    JavaObject activity_;
    JavaObject activityManager_;
    std::map<std::uint64_t, MemoryInfo> memoryInfos_;
    std::uint64_t nextId_ = 100;
};

}  // namespace eng
