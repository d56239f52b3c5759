/*
 * Answers queries over the recorded events by scanning them in order; repeated events are kept and
 * counted each time.
 */
#include "services/analytics/sdk/MemoryRecorder.h"

#include <algorithm>

namespace analytics {

// Fills why only on refusal. The flag affects this answer alone: record still stores events while
// it is false.
bool MemoryRecorder::probe(std::string& why) const {
    if (usable_) return true;
    why = "the recorder was set unusable";
    return false;
}

std::vector<std::string> MemoryRecorder::names(const std::string& service) const {
    std::vector<std::string> out;
    for (const auto& event : events_)
        if (event.service == service) out.push_back(event.name);
    return out;
}

int MemoryRecorder::count(const std::string& service, const std::string& name) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const EventRecord& event) {
        return event.service == service && event.name == name;
    }));
}

}  // namespace analytics
