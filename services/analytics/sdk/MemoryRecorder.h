#pragma once
// An in-memory analytics sink for tests: keeps every event in order. It can
// be told to refuse, to stand for a sink that cannot be written.
#include "services/analytics/sdk/AnalyticsSink.h"

#include <atomic>
#include <string>
#include <vector>

namespace analytics {

class MemoryRecorder final : public AnalyticsSink {
public:
    void record(const EventRecord& event) override { events_.push_back(event); }
    bool probe(std::string& why) const override;

    const std::vector<EventRecord>& events() const { return events_; }
    std::vector<std::string> names(const std::string& service) const;  // in order
    int count(const std::string& service, const std::string& name) const;
    void clear() { events_.clear(); }

    void setUsable(bool usable) { usable_ = usable; }

private:
    std::vector<EventRecord> events_;
    std::atomic<bool> usable_ = true;
};

}  // namespace analytics
