#pragma once
// Appends each analytics event as one JSON line to a file (the game puts it
// in its data directory). Every line is flushed at once, so a killed process
// loses nothing already recorded. A failed write is one error line in the
// log; the event is lost and play goes on.
#include "services/analytics/sdk/AnalyticsSink.h"

#include <filesystem>

namespace analytics {

class JsonLinesFile final : public AnalyticsSink {
public:
    explicit JsonLinesFile(std::filesystem::path path);

    void record(const EventRecord& event) override;
    bool probe(std::string& why) const override;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace analytics
