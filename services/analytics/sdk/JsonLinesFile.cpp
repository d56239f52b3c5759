#include "services/analytics/sdk/JsonLinesFile.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace analytics {

namespace {

std::string lastError() { return errno != 0 ? std::strerror(errno) : "unknown error"; }

}  // namespace

JsonLinesFile::JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {}

void JsonLinesFile::record(const EventRecord& event) {
    // Opened per event: events are rare, and a file removed or made writable
    // meanwhile is picked up again.
    errno = 0;
    std::ofstream out(path_, std::ios::app);
    if (out) out << event.toJsonLine() << '\n' << std::flush;
    if (!out) eng::Log::error("ANALYTICS: could not write a {} event to {}: {}", event.service, path_.string(), lastError());
}

bool JsonLinesFile::probe(std::string& why) const {
    errno = 0;
    std::ofstream out(path_, std::ios::app);
    if (out) return true;
    why = "cannot write " + path_.string() + ": " + lastError();
    return false;
}

}  // namespace analytics
