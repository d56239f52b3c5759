// The Java bridge: the desktop bridge's answers to the memory check's calls
// (API level and heap limit from settings, heap figures from the allocator,
// device memory from the operating system), its errors for anything else,
// and the scripted fake the game's tests use.
#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/DesktopJavaBridge.h"
#include "engine/platform/JavaBridgeFake.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

using eng::JavaObject;

// The memory check's calls, in its order; returns availMem and totalMem.
struct MemoryReading {
    // Holds -1 until the call is read, so a missing figure can be told from the API level 0.
    std::int32_t sdk = 0;
    // Sizes are in bytes. The -1 in availBeforeFill keeps "never read" apart from the zero that a
    // new MemoryInfo is expected to hold.
    std::int64_t maxHeap = 0, total = 0, free = 0, availMem = 0, totalMem = 0, availBeforeFill = -1;
};

// Walks the chain from class to object to figure on whichever bridge it is given, so the desktop
// bridge and the fake face the same calls. A failed lookup becomes an empty object and a failed
// figure becomes -1, which lets the walk go on and leaves the caller's assertions to show what is
// missing. Only the first lookup and the fill report their error text directly. The number and
// order of calls matter: the fake's test checks the first call and counts two reads of availMem.
MemoryReading readLikeTheMemoryCheck(eng::JavaBridge& bridge) {
    MemoryReading out;
    auto version = bridge.FindClass("android.os.Build$VERSION");
    EXPECT_TRUE(version.ok()) << version.error();
    out.sdk = bridge.GetStatic<std::int32_t>(version.valueOr({}), "SDK_INT").valueOr(-1);
    auto runtimeClass = bridge.FindClass("java.lang.Runtime").valueOr({});
    auto runtime = bridge.CallStatic<JavaObject>(runtimeClass, "getRuntime").valueOr({});
    auto player = bridge.FindClass(eng::kJavaPlayerClass).valueOr({});
    auto activity = bridge.GetStatic<JavaObject>(player, "currentActivity").valueOr({});
    auto manager = bridge.Call<JavaObject>(activity, "getSystemService", {std::string("activity")}).valueOr({});
    auto info = bridge.NewObject("android.app.ActivityManager$MemoryInfo").valueOr({});
    // Read ahead of getMemoryInfo on purpose, to see the object as NewObject left it.
    out.availBeforeFill = bridge.Get<std::int64_t>(info, "availMem").valueOr(-1);
    // The result comes back through the argument: the manager fills the object behind info, and
    // the same handle is read again below.
    auto filled = bridge.CallVoid(manager, "getMemoryInfo", {info});
    EXPECT_TRUE(filled.ok()) << filled.error();
    out.maxHeap = bridge.Call<std::int64_t>(runtime, "maxMemory").valueOr(-1);
    out.total = bridge.Call<std::int64_t>(runtime, "totalMemory").valueOr(-1);
    out.free = bridge.Call<std::int64_t>(runtime, "freeMemory").valueOr(-1);
    out.availMem = bridge.Get<std::int64_t>(info, "availMem").valueOr(-1);
    out.totalMem = bridge.Get<std::int64_t>(info, "totalMem").valueOr(-1);
    return out;
}

// Reads one figure from the machine's own /proc/meminfo as an independent value to compare the
// bridge with. The line "MemTotal: 8000000 kB" splits into the name "MemTotal:" and the number
// 8000000. Returns -1 if the file can't be opened or no line has the key.
std::int64_t meminfoKib(const std::string& key) {
    std::ifstream in("/proc/meminfo");
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string name;
        std::int64_t kib = 0;
        // The colon is part of the first field, so adding it to the key demands a whole-name
        // match. A line whose second field is not a number is skipped.
        if (fields >> name >> kib && name == key + ":") return kib;
    }
    return -1;
}

class JavaBridgeTest : public ::testing::Test {
protected:
    // Silences the console only; the tests read the log lines through the capture below.
    void SetUp() override { eng::Log::setConsoleEnabled(false); }
    eng::LogCapture log;
};

TEST_F(JavaBridgeTest, DesktopAnswersFromSettingsAndAPreparedMeminfo) {
    sdktest::TempDir dir;
    const auto meminfo = dir.path() / "meminfo";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // bridge reads it.
    std::ofstream(meminfo) << "MemTotal:        8000000 kB\nMemFree:          100000 kB\nMemAvailable:    3000000 kB\n";
    // The settings are, in order, the API level, the heap limit in bytes (256 MiB) and the file to
    // read device memory from.
    eng::DesktopJavaBridge bridge({30, 256LL << 20, meminfo.string()});
    const auto reading = readLikeTheMemoryCheck(bridge);
    EXPECT_EQ(reading.sdk, 30);
    EXPECT_EQ(reading.maxHeap, 256LL << 20);
    EXPECT_EQ(reading.availBeforeFill, 0) << "a new MemoryInfo holds zeros until filled";
    // The figure comes from MemAvailable, not from MemFree with its 100000. Converted from KiB it
    // is 3,072,000,000 bytes, which would not fit a signed 32-bit integer.
    EXPECT_EQ(reading.availMem, 3000000LL * 1024);
    EXPECT_EQ(reading.totalMem, 8000000LL * 1024);
    EXPECT_GT(reading.total, 0);
    EXPECT_GE(reading.free, 0);
    EXPECT_LE(reading.free, reading.total);
    EXPECT_TRUE(log.errorLines().empty());
}

TEST_F(JavaBridgeTest, DesktopDefaultsReadThisMachine) {
    eng::DesktopJavaBridge bridge;
    const auto reading = readLikeTheMemoryCheck(bridge);
    EXPECT_EQ(reading.sdk, 34);
    EXPECT_EQ(reading.maxHeap, 512LL << 20);
    // The installed total stays put between two reads and can be compared exactly; available
    // memory moves all the time, so it only gets bounds.
    EXPECT_EQ(reading.totalMem, meminfoKib("MemTotal") * 1024);
    EXPECT_GT(reading.availMem, 0);
    EXPECT_LE(reading.availMem, reading.totalMem);
}

TEST_F(JavaBridgeTest, DesktopHeapFiguresFollowTheProcessAllocations) {
    eng::DesktopJavaBridge bridge;
    auto runtime = bridge.CallStatic<JavaObject>(bridge.FindClass("java.lang.Runtime").value(), "getRuntime").value();
    const std::int64_t before = bridge.Call<std::int64_t>(runtime, "totalMemory").value();
    // 64 MiB, large enough to stand out from whatever else the process allocates between the two
    // readings.
    constexpr std::int64_t kBlock = 64LL << 20;
    auto block = std::make_unique<char[]>(kBlock);
    // One write per 4096 bytes, 16,384 in all.
    for (std::int64_t i = 0; i < kBlock; i += 4096) block[i] = 1;  // touched, so it is resident too
    const std::int64_t during = bridge.Call<std::int64_t>(runtime, "totalMemory").value();
    // Half the block, 32 MiB, is enough to pass, since other allocations may be released meanwhile
    // and the growth need not be exact.
    EXPECT_GE(during - before, kBlock / 2);
    // Freed only now, so the block is still held when the second figure is taken.
    block.reset();
}

TEST_F(JavaBridgeTest, DesktopRefusesWhatTheMemoryCheckDoesNotUse) {
    sdktest::TempDir dir;
    // The path names a file that was never created, which makes getMemoryInfo fail even with a
    // proper object.
    eng::DesktopJavaBridge bridge({34, 1, (dir.path() / "missing").string()});
    // These five steps have to succeed: the log is compared line by line with the cases below, and
    // an error logged here would shift the lines.
    auto version = bridge.FindClass("android.os.Build$VERSION").value();
    auto runtime = bridge.CallStatic<JavaObject>(bridge.FindClass("java.lang.Runtime").value(), "getRuntime").value();
    auto activity = bridge.GetStatic<JavaObject>(bridge.FindClass(eng::kJavaPlayerClass).value(), "currentActivity").value();
    auto manager = bridge.Call<JavaObject>(activity, "getSystemService", {std::string("activity")}).value();
    auto info = bridge.NewObject("android.app.ActivityManager$MemoryInfo").value();

    // The calls run while the array is being initialised, and a braced list is evaluated from left
    // to right. Log line i therefore belongs to case i; a new case needs only its own entry, as
    // long as it logs exactly one line.
    const struct {
        const char* name;
        std::string error;
    } cases[] = {
        {"unknown class", bridge.FindClass("android.os.Vibrator").error()},
        {"unknown static field", bridge.GetStatic<std::int32_t>(version, "RELEASE").error()},
        {"static field of the wrong type", bridge.GetStatic<std::int64_t>(version, "SDK_INT").error()},
        {"unknown runtime method", bridge.Call<std::int64_t>(runtime, "availableProcessors").error()},
        {"runtime method with arguments", bridge.Call<std::int64_t>(runtime, "maxMemory", {std::int32_t{1}}).error()},
        {"other system service", bridge.Call<JavaObject>(activity, "getSystemService", {std::string("window")}).error()},
        {"getMemoryInfo with a foreign object", bridge.CallVoid(manager, "getMemoryInfo", {runtime}).error()},
        {"unreadable meminfo", bridge.CallVoid(manager, "getMemoryInfo", {info}).error()},
        {"unknown field", bridge.Get<std::int64_t>(info, "threshold").error()},
        {"call on a null object", bridge.Call<std::int64_t>(JavaObject{}, "maxMemory").error()},
        {"object not made by the bridge", bridge.Call<std::int64_t>(JavaObject{"java.lang.Runtime", 99}, "maxMemory").error()},
        {"construct another class", bridge.NewObject("java.lang.Runtime").error()},
    };
    const auto errors = log.errorLines();
    // Fatal, because the loop indexes errors by the case number.
    ASSERT_EQ(errors.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_FALSE(cases[i].error.empty());
        // The text returned to the caller and the logged line are the same, apart from the "JAVA:
        // " prefix.
        EXPECT_EQ(errors[i], "JAVA: " + cases[i].error);
    }
    EXPECT_EQ(cases[0].error, "class android.os.Vibrator is not known to the desktop bridge");
    // The requested type is part of the message: asking for std::int32_t shows up as "int".
    EXPECT_EQ(cases[1].error, "no static field int android.os.Build$VERSION.RELEASE on the desktop bridge");
}

TEST_F(JavaBridgeTest, FakeAnswersAsScriptedAndRecordsEveryCall) {
    eng::JavaBridgeFake fake;
    for (const char* name : {"android.os.Build$VERSION", "java.lang.Runtime", eng::kJavaPlayerClass,
                             "android.app.ActivityManager$MemoryInfo"})
        fake.addClass(name);
    // Objects made directly, without a lookup by name, so the activity and manager classes need no
    // addClass.
    const JavaObject runtime = fake.makeObject("java.lang.Runtime");
    const JavaObject activity = fake.makeObject("android.app.Activity");
    const JavaObject manager = fake.makeObject("android.app.ActivityManager");
    fake.setStaticField("android.os.Build$VERSION", "SDK_INT", std::int32_t{33});
    fake.setStaticMethod("java.lang.Runtime", "getRuntime", runtime);
    fake.setStaticField(eng::kJavaPlayerClass, "currentActivity", activity);
    fake.setMethod("android.app.Activity", "getSystemService", manager);
    // Captured by reference in the script below, so it has to stay alive for as long as
    // getMemoryInfo may be called.
    std::int64_t available = 450LL << 20;
    // The script stands in for the filling of the object: the two fields get their values only
    // when the method runs. They are set by class name, not on the object passed in.
    fake.setMethod("android.app.ActivityManager", "getMemoryInfo", [&](const JavaObject&, const eng::JavaArgs&) {
        fake.setField("android.app.ActivityManager$MemoryInfo", "availMem", available);
        fake.setField("android.app.ActivityManager$MemoryInfo", "totalMem", std::int64_t{4LL << 30});
        return eng::JavaResult<eng::JavaValue>::success(std::monostate{});
    });
    fake.setMethod("java.lang.Runtime", "maxMemory", std::int64_t{256LL << 20});
    fake.setMethod("java.lang.Runtime", "totalMemory", std::int64_t{100LL << 20});
    fake.setMethod("java.lang.Runtime", "freeMemory", std::int64_t{20LL << 20});

    auto reading = readLikeTheMemoryCheck(fake);
    EXPECT_EQ(reading.sdk, 33);
    EXPECT_EQ(reading.maxHeap, 256LL << 20);
    // The heap in use is total minus free: 100 MiB - 20 MiB = 80 MiB.
    EXPECT_EQ(reading.total - reading.free, 80LL << 20);
    EXPECT_EQ(reading.availMem, 450LL << 20);
    EXPECT_EQ(fake.count("Call android.app.ActivityManager.getMemoryInfo"), 1);
    // Once before the fill and once after it.
    EXPECT_EQ(fake.count("Get android.app.ActivityManager$MemoryInfo.availMem"), 2);
    EXPECT_EQ(fake.calls().front(), "FindClass android.os.Build$VERSION");

    EXPECT_FALSE(fake.Call<std::int32_t>(runtime, "maxMemory").ok()) << "scripted as long, asked as int";
    EXPECT_FALSE(fake.Call<std::int64_t>(runtime, "gc").ok());
    // The error line is that of the gc call just above, so a call added between them would break
    // this check.
    EXPECT_EQ(log.errorLines().back(), "JAVA: method java.lang.Runtime.gc is not scripted");
}

}  // namespace
