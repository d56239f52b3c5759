#pragma once
// The debug log and the error log. Both go to stderr through spdlog; tests
// attach a LogCapture to read what was written. Messages carry a subsystem
// tag in front ("PHYSICS: ...") where they come from the engine layer.
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class Log {
public:
    static spdlog::logger& debugLogger();
    static spdlog::logger& errorLogger();

    template <class... Args>
    static void debug(spdlog::format_string_t<Args...> fmt, Args&&... args) {
        debugLogger().info(fmt, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
        errorLogger().error(fmt, std::forward<Args>(args)...);
    }
    static void debug(const std::string& text) { debugLogger().info(text); }
    static void error(const std::string& text) { errorLogger().error(text); }

    // Silences the console output (the capture sinks still receive everything).
    static void setConsoleEnabled(bool enabled);
};

// While alive, records every line written to the debug log and the error log.
class LogCapture {
public:
    struct Line {
        bool error;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const;
    std::vector<std::string> debugLines() const;
    std::vector<std::string> errorLines() const;
    bool contains(const std::string& text) const;  // any line equal to text
    int count(const std::string& text) const;
    void clear();

private:
    struct Store;
    class Sink;
    std::shared_ptr<Store> store_;
    std::shared_ptr<Sink> debugSink_;
    std::shared_ptr<Sink> errorSink_;
};

}  // namespace eng
