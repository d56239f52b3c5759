#pragma once
// Where the desktop analytics services put their events: a JSON-lines file in
// the data directory, or an in-memory recorder in tests.
#include "services/analytics/sdk/EventRecord.h"

#include <string>

namespace analytics {

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;

    // Main thread. A failure is logged, never thrown.
    virtual void record(const EventRecord& event) = 0;

    // Any thread: whether events can be recorded now; `why` says why not.
    virtual bool probe(std::string& why) const = 0;
};

}  // namespace analytics
