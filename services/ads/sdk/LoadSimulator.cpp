/*
 * Keeps started loads in pending_ with a due time; update() takes out the due ones and hands each
 * an outcome from decide(). The clock is the latest time update() received and never goes back:
 * with a latency of 1, a load started after update(3.0) is due at 4.0.
 */
#include "services/ads/sdk/LoadSimulator.h"

#include <algorithm>

namespace adsdk {

LoadSimulator::LoadSimulator(double latencySeconds, double fillRate, std::uint32_t seed)
    : latency_(latencySeconds), fill_(std::clamp(fillRate, 0.0, 1.0)), random_(seed) {}

void LoadSimulator::start(bool alwaysFill, Done done) {
    pending_.push_back({now_ + latency_, alwaysFill, std::move(done)});
}

void LoadSimulator::failNextLoads(int count, std::string error) {
    forcedFailures_ = std::max(0, count);
    forcedError_ = std::move(error);
}

void LoadSimulator::update(double now) {
    now_ = std::max(now_, now);
    // Take the due loads out first: their handlers may start new loads.
    std::vector<Pending> due;
    // The stable partition keeps start order in both halves, and with it the order of the random
    // draws.
    auto firstNotDue = std::stable_partition(pending_.begin(), pending_.end(),
                                             [this](const Pending& p) { return p.dueAt <= now_; });
    std::move(pending_.begin(), firstNotDue, std::back_inserter(due));
    pending_.erase(pending_.begin(), firstNotDue);
    for (auto& load : due) load.done(decide(load.alwaysFill));
}

LoadOutcome LoadSimulator::decide(bool alwaysFill) {
    // A forced failure overrides even alwaysFill and uses no draw.
    if (forcedFailures_ > 0) {
        --forcedFailures_;
        return {false, true, forcedError_};
    }
    if (alwaysFill || fill_(random_)) return {true, false, {}};
    return {false, false, "No fill"};
}

}  // namespace adsdk
