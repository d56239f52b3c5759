/*
 * Answers a fixed set of Android class and member names with values from the settings, this
 * process's allocator and a meminfo file. Members are matched on name, Java type and, for calls,
 * argument count together, so a near miss in one of them ends in a failure that names the request.
 * Fixed handles stand for the runtime, the activity and the activity manager, while MemoryInfo
 * objects are made on demand and kept in a map by id. Memory figures are reached by going from
 * currentActivity through getSystemService to getMemoryInfo, then reading the fields of the object
 * passed in.
 */
#include "engine/platform/DesktopJavaBridge.h"

#include <malloc.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature; both routes set
// the same flag for processHeap.
#define SKY_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The inner test is nested instead of joined with &&, because a preprocessor without __has_feature
// cannot parse the call even after a false left side.
#define SKY_SANITIZER_HEAP 1
#endif
#endif
#if defined(SKY_SANITIZER_HEAP)
#include <cstddef>
// From the sanitizer runtime (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <fstream>
#include <optional>
#include <sstream>

namespace eng {

namespace {

// Names are compared as plain strings, so a nested class must be asked for with '$', not with a
// dot.
constexpr const char* kVersionClass = "android.os.Build$VERSION";
constexpr const char* kRuntimeClass = "java.lang.Runtime";
constexpr const char* kActivityClass = "android.app.Activity";
constexpr const char* kActivityManagerClass = "android.app.ActivityManager";
constexpr const char* kMemoryInfoClass = "android.app.ActivityManager$MemoryInfo";

using Result = JavaResult<JavaValue>;

// Text for error messages only, such as "int android.os.Build$VERSION.SDK_INT".
std::string member(const std::string& owner, const std::string& name, JavaType type) {
    return std::string(javaTypeName(type)) + " " + owner + "." + name;
}

// The type is part of the message because a member asked for with the wrong type counts as
// missing. Method callers append the argument count to the name, as in "no static method Object
// java.lang.Runtime.getRuntime(1 args) on the desktop bridge".
Result noSuch(const char* what, const std::string& owner, const std::string& name, JavaType type) {
    return Result::failure(std::string("no ") + what + " " + member(owner, name, type) + " on the desktop bridge");
}

bool noArgs(const JavaArgs& args) { return args.empty(); }

// Heap reserved and free in this process's allocator, in bytes.
struct HeapFigures {
    // Includes the free bytes, so the heap in use is reserved minus free.
    std::int64_t reserved = 0;
    std::int64_t free = 0;
};

HeapFigures processHeap() {
#if defined(SKY_SANITIZER_HEAP)
    // The sanitizer's allocator replaces glibc's, and the resident size counts
    // its shadow memory and quarantine, several times the program's own heap:
    // the live bytes are the figure a phone's heap would show.
    return {static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes()), 0};
#else
    // arena counts bytes obtained by growing the heap, hblkhd those in separately mapped blocks,
    // and fordblks the free part of the arena. With 10 MiB, 4 MiB and 3 MiB the result is 14 MiB
    // reserved and 3 MiB free.
    const struct mallinfo2 info = mallinfo2();
    if (info.arena + info.hblkhd > 0)
        return {static_cast<std::int64_t>(info.arena + info.hblkhd), static_cast<std::int64_t>(info.fordblks)};
    // Other allocators that replace glibc's report nothing: fall back to the
    // resident size, with nothing counted free.
    std::ifstream statm("/proc/self/statm");
    // statm starts with the total and the resident size, both in pages; the first is read only to
    // reach the second. 2560 resident pages of 4096 bytes give 10485760 bytes.
    std::int64_t size = 0;
    std::int64_t resident = 0;
    if (statm >> size >> resident) return {resident * static_cast<std::int64_t>(sysconf(_SC_PAGESIZE)), 0};
    // If statm cannot be read either, both figures are zero, and runtimeCall returns them as an
    // ordinary answer.
    return {};
#endif
}

// MemAvailable and MemTotal in bytes, or nullopt when the file lacks either.
std::optional<std::pair<std::int64_t, std::int64_t>> readMeminfo(const std::string& path) {
    // A file that cannot be opened needs no check of its own: the loop never runs and both values
    // stay empty.
    std::ifstream in(path);
    std::string line;
    // Optional, so that a missing line is told apart from a reported zero.
    std::optional<std::int64_t> available;
    std::optional<std::int64_t> total;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        std::int64_t kib = 0;
        // The key keeps its colon and the unit after the number is left unread. Lines without a
        // number in second place, or with a negative one, are skipped.
        if (!(fields >> key >> kib) || kib < 0) continue;
        // The file's kB are units of 1024 bytes, so 16384 becomes 16777216. If a key occurs twice,
        // the last line wins.
        if (key == "MemAvailable:") available = kib * 1024;
        if (key == "MemTotal:") total = kib * 1024;
    }
    if (!available || !total) return std::nullopt;
    // Available first, total second: activityManagerCall relies on this order when it fills a
    // MemoryInfo.
    return std::make_pair(*available, *total);
}

}  // namespace

// The fixed handles take ids 1 to 3. Id 0 means null and nextId_ starts at 100, so a constructed
// object never shares an id with them.
DesktopJavaBridge::DesktopJavaBridge(DesktopJavaBridgeSettings settings)
    : settings_(std::move(settings)),
      runtime_{kRuntimeClass, 1},
      activity_{kActivityClass, 2},
      activityManager_{kActivityManagerClass, 3} {}

// Keeps no record of the lookup: the static calls compare the class name again and work on a
// JavaClass that did not come from here.
JavaResult<JavaClass> DesktopJavaBridge::findClass(const std::string& name) {
    for (const char* known : {kVersionClass, kRuntimeClass, kJavaPlayerClass, kActivityClass, kActivityManagerClass,
                              kMemoryInfoClass})
        if (name == known) return JavaResult<JavaClass>::success({name});
    return JavaResult<JavaClass>::failure("class " + name + " is not known to the desktop bridge");
}

JavaResult<JavaObject> DesktopJavaBridge::newObject(const std::string& className, const JavaArgs& args) {
    if (className != kMemoryInfoClass)
        return JavaResult<JavaObject>::failure("the desktop bridge cannot construct " + className);
    if (!noArgs(args))
        return JavaResult<JavaObject>::failure("no constructor of " + className + " takes " +
                                               std::to_string(args.size()) + " arguments");
    const JavaObject object{kMemoryInfoClass, nextId_++};
    // The zeroed entry is what makes the handle known, so its fields can be read as 0 before
    // getMemoryInfo runs. Nothing here erases entries, so a handle stays usable as long as the
    // bridge.
    memoryInfos_[object.id] = {};
    return JavaResult<JavaObject>::success(object);
}

JavaResult<JavaValue> DesktopJavaBridge::getStaticField(const JavaClass& javaClass, const std::string& field,
                                                        JavaType type) {
    // The cast selects the 32-bit alternative of JavaValue, which the typed getter expects for an
    // Int.
    if (javaClass.name == kVersionClass && field == "SDK_INT" && type == JavaType::Int)
        return Result::success(static_cast<std::int32_t>(settings_.apiLevel));
    if (javaClass.name == kJavaPlayerClass && field == "currentActivity" && type == JavaType::Object)
        return Result::success(activity_);
    return noSuch("static field", javaClass.name, field, type);
}

JavaResult<JavaValue> DesktopJavaBridge::callStatic(const JavaClass& javaClass, const std::string& method,
                                                    JavaType returns, const JavaArgs& args) {
    if (javaClass.name == kRuntimeClass && method == "getRuntime" && returns == JavaType::Object && noArgs(args))
        return Result::success(runtime_);
    return noSuch("static method", javaClass.name, method + "(" + std::to_string(args.size()) + " args)", returns);
}

// Handles compare by class name and id, so copies of a handle are recognised too. A MemoryInfo
// handle counts only while its id is in the map.
bool DesktopJavaBridge::known(const JavaObject& object) const {
    if (object == runtime_ || object == activity_ || object == activityManager_) return true;
    return object.className == kMemoryInfoClass && memoryInfos_.count(object.id) > 0;
}

JavaResult<JavaValue> DesktopJavaBridge::callMethod(const JavaObject& object, const std::string& method,
                                                    JavaType returns, const JavaArgs& args) {
    // Null is tested before known(), which would also reject it but with a less exact message.
    if (object.isNull()) return Result::failure("call of " + method + " on a null object");
    if (!known(object)) return Result::failure("call of " + method + " on an object the desktop bridge did not make");
    if (object == runtime_) return runtimeCall(method, returns, args);
    if (object == activity_) return activityCall(method, returns, args);
    if (object == activityManager_) return activityManagerCall(method, returns, args);
    // Only MemoryInfo objects get this far, and they have fields here but no methods.
    return noSuch("method", object.className, method + "(" + std::to_string(args.size()) + " args)", returns);
}

JavaResult<JavaValue> DesktopJavaBridge::runtimeCall(const std::string& method, JavaType returns,
                                                     const JavaArgs& args) {
    if (returns == JavaType::Long && noArgs(args)) {
        if (method == "maxMemory") return Result::success(settings_.maxHeapBytes);
        // totalMemory and freeMemory each take a new reading, so a pair of calls is not one
        // snapshot if the heap changes in between.
        if (method == "totalMemory") return Result::success(processHeap().reserved);
        if (method == "freeMemory") return Result::success(processHeap().free);
    }
    return noSuch("method", kRuntimeClass, method + "(" + std::to_string(args.size()) + " args)", returns);
}

JavaResult<JavaValue> DesktopJavaBridge::activityCall(const std::string& method, JavaType returns,
                                                      const JavaArgs& args) {
    if (method == "getSystemService" && returns == JavaType::Object && args.size() == 1) {
        // A null pointer here means the argument is not a string; the failure below words that
        // case separately from an unknown service name.
        const std::string* service = std::get_if<std::string>(&args[0]);
        if (service && *service == "activity") return Result::success(activityManager_);
        return Result::failure("system service " + (service ? "\"" + *service + "\"" : std::string("of a non-string name")) +
                               " is not available on the desktop bridge");
    }
    return noSuch("method", kActivityClass, method + "(" + std::to_string(args.size()) + " args)", returns);
}

JavaResult<JavaValue> DesktopJavaBridge::activityManagerCall(const std::string& method, JavaType returns,
                                                             const JavaArgs& args) {
    if (method == "getMemoryInfo" && returns == JavaType::Void && args.size() == 1) {
        const JavaObject* info = std::get_if<JavaObject>(&args[0]);
        // The handle must be in the map already, so the assignment below overwrites an entry and
        // never creates one.
        if (!info || info->className != kMemoryInfoClass || memoryInfos_.count(info->id) == 0)
            return Result::failure("getMemoryInfo needs a MemoryInfo object made by this bridge");
        // The file is read again on each call. When that fails, the object keeps the figures it
        // had before.
        const auto figures = readMeminfo(settings_.meminfoPath);
        if (!figures) return Result::failure("cannot read MemAvailable and MemTotal from " + settings_.meminfoPath);
        memoryInfos_[info->id] = {figures->first, figures->second};
        return Result::success(std::monostate{});
    }
    return noSuch("method", kActivityManagerClass, method + "(" + std::to_string(args.size()) + " args)", returns);
}

JavaResult<JavaValue> DesktopJavaBridge::getField(const JavaObject& object, const std::string& field, JavaType type) {
    if (object.isNull()) return Result::failure("read of field " + field + " on a null object");
    // Objects of other classes get end() as well, so one test below covers both a wrong class and
    // an unknown id.
    auto info = object.className == kMemoryInfoClass ? memoryInfos_.find(object.id) : memoryInfos_.end();
    if (info != memoryInfos_.end() && type == JavaType::Long) {
        if (field == "availMem") return Result::success(info->second.availMem);
        if (field == "totalMem") return Result::success(info->second.totalMem);
    }
    // An entry found above also passes this test, so a wrong field name or type on a MemoryInfo
    // ends in noSuch.
    if (!known(object)) return Result::failure("read of field " + field + " on an object the desktop bridge did not make");
    return noSuch("field", object.className, field, type);
}

}  // namespace eng
