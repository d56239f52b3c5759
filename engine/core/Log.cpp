/*
 * Two spdlog loggers, one for debug lines and one for errors, are built on first use and share a
 * console sink. A capture adds one more sink to each logger, and both of those append to a single
 * store, so lines from the two logs stay in arrival order. Queries read a copy of that store taken
 * under its lock.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>

namespace eng {

namespace {

// The two process-wide loggers share one console sink, so switching the
// console off silences both without touching attached captures.
struct Loggers {
    // Declared before the loggers because members initialise in order and make() hands this sink
    // to both.
    std::shared_ptr<spdlog::sinks::sink> console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    std::shared_ptr<spdlog::logger> debug = make("debug");
    std::shared_ptr<spdlog::logger> error = make("error");

    std::shared_ptr<spdlog::logger> make(const char* name) {
        auto logger = std::make_shared<spdlog::logger>(name, console);
        logger->set_level(spdlog::level::trace);
        // The pattern lands on the console sink: debug text "x" prints as "[debug] x", while a
        // capture reads the raw payload and holds just "x".
        logger->set_pattern("[%n] %v");
        return logger;
    }
};

Loggers& loggers() {
    static Loggers instance;
    return instance;
}

}  // namespace

struct LogCapture::Store {
    mutable std::mutex mutex;
    std::vector<Line> lines;
};

class LogCapture::Sink : public spdlog::sinks::base_sink<std::mutex> {
public:
    Sink(bool isError, std::shared_ptr<Store> store) : isError_(isError), store_(std::move(store)) {}

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The base class's mutex guards one sink only; two sinks share the store, so it needs its
        // own lock.
        std::lock_guard lock(store_->mutex);
        store_->lines.push_back({isError_, std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}

private:
    bool isError_;
    std::shared_ptr<Store> store_;
};

spdlog::logger& Log::debugLogger() { return *loggers().debug; }
spdlog::logger& Log::errorLogger() { return *loggers().error; }

void Log::setConsoleEnabled(bool enabled) {
    loggers().console->set_level(enabled ? spdlog::level::trace : spdlog::level::off);
}

LogCapture::LogCapture()
    : store_(std::make_shared<Store>()),
      debugSink_(std::make_shared<Sink>(false, store_)),
      errorSink_(std::make_shared<Sink>(true, store_)) {
    // The logger's sink list is not synchronised with logging, so no other thread may log while a
    // capture is made or destroyed.
    loggers().debug->sinks().push_back(debugSink_);
    loggers().error->sinks().push_back(errorSink_);
}

LogCapture::~LogCapture() {
    // Matches by pointer, so other captures alive at the same time stay attached.
    auto drop = [](spdlog::logger& logger, const std::shared_ptr<Sink>& sink) {
        auto& sinks = logger.sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
    };
    drop(*loggers().debug, debugSink_);
    drop(*loggers().error, errorSink_);
}

std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard lock(store_->mutex);
    return store_->lines;
}

std::vector<std::string> LogCapture::debugLines() const {
    std::vector<std::string> out;
    for (const auto& line : lines())
        if (!line.error) out.push_back(line.text);
    return out;
}

std::vector<std::string> LogCapture::errorLines() const {
    std::vector<std::string> out;
    for (const auto& line : lines())
        if (line.error) out.push_back(line.text);
    return out;
}

int LogCapture::count(const std::string& text) const {
    int n = 0;
    for (const auto& line : lines())
        if (line.text == text) ++n;
    return n;
}

bool LogCapture::contains(const std::string& text) const { return count(text) > 0; }

void LogCapture::clear() {
    std::lock_guard lock(store_->mutex);
    store_->lines.clear();
}

}  // namespace eng
