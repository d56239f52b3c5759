#pragma once
// Decides how a desktop ad network's loads end and when: each load completes
// a fixed latency after it was started and fills with a probability, drawn
// from a seeded generator in completion order, so a run is repeatable for a
// seed. Units that always fill skip the draw. Forced failures come first.
// Main thread only; results are handed to the caller inside update().
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace adsdk {

struct LoadOutcome {
    bool filled = false;
    bool forced = false;  // failed by failNextLoads rather than by the fill draw
    std::string error;    // why it did not fill; empty when filled
};

class LoadSimulator {
public:
    using Done = std::function<void(const LoadOutcome&)>;

    LoadSimulator(double latencySeconds, double fillRate, std::uint32_t seed);

    // Starts a load at the time of the latest update(); it completes at the
    // first update() at least the latency later.
    void start(bool alwaysFill, Done done);

    // The next `count` loads to complete fail with `error`, whatever their unit.
    void failNextLoads(int count, std::string error);

    // Completes every due load, oldest first. Loads started from a Done
    // handler complete in a later update.
    void update(double now);

    double now() const { return now_; }
    int pendingCount() const { return static_cast<int>(pending_.size()); }

private:
    struct Pending {
        double dueAt;
        bool alwaysFill;
        Done done;
    };
    LoadOutcome decide(bool alwaysFill);

    double latency_;
    std::bernoulli_distribution fill_;
    std::mt19937 random_;
    double now_ = 0;
    int forcedFailures_ = 0;
    std::string forcedError_;
    std::vector<Pending> pending_;  // in start order
};

}  // namespace adsdk
