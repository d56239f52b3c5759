/*
 * Turns each accepted call into one debug line and one sink record. The three event methods follow
 * the same path: accepting refuses the call until Initialize has run, the enum is translated to
 * its name where there is one, and log stamps the record with the clock and hands it over. A
 * refused event is gone for good, since nothing is queued for a later Initialize.
 */
#include "services/analytics/sdk/gameanalytics/DesktopGameAnalytics.h"

#include "engine/core/Log.h"

namespace gameanalytics {

namespace {

// Gives null for Undefined and also for a number cast to the enum that matches no enumerator, so
// the caller can drop both with one test.
const char* statusName(GAProgressionStatus status) {
    switch (status) {
        case GAProgressionStatus::Start: return "Start";
        case GAProgressionStatus::Complete: return "Complete";
        case GAProgressionStatus::Fail: return "Fail";
        case GAProgressionStatus::Undefined: break;
    }
    return nullptr;
}

const char* flowName(GAResourceFlowType flow) {
    switch (flow) {
        case GAResourceFlowType::Source: return "Source";
        case GAResourceFlowType::Sink: return "Sink";
        case GAResourceFlowType::Undefined: break;
    }
    return nullptr;
}

}  // namespace

// An empty clock falls back to the system one, because log calls clock_ without testing it.
DesktopGameAnalytics::DesktopGameAnalytics(analytics::AnalyticsSink& sink, analytics::WallClock clock)
    : sink_(sink), clock_(clock ? std::move(clock) : analytics::systemWallClock()) {}

void DesktopGameAnalytics::Initialize() {
    if (initialized_) {
        eng::Log::debug("GAMEANALYTICS: Initialize called again; ignored");
        return;
    }
    initialized_ = true;
    eng::Log::debug("GAMEANALYTICS: initialised");
}

bool DesktopGameAnalytics::accepting(const char* kind) const {
    if (!initialized_) eng::Log::debug("GAMEANALYTICS: {} event before Initialize dropped", kind);
    return initialized_;
}

// The fields are dumped before they are moved into the record. The replace handler matters because
// a strict dump throws on text that is not valid UTF-8, and an odd event name would then break the
// caller.
void DesktopGameAnalytics::log(const char* kind, nlohmann::json fields) {
    eng::Log::debug("GAMEANALYTICS: {} event {}", kind, fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    sink_.record({clock_(), "gameanalytics", kind, std::move(fields), std::nullopt});
}

void DesktopGameAnalytics::NewDesignEvent(const std::string& eventName) {
    if (!accepting("design")) return;
    log("design", {{"eventId", eventName}});
}

void DesktopGameAnalytics::NewProgressionEvent(GAProgressionStatus progressionStatus,
                                               const std::string& progression01) {
    if (!accepting("progression")) return;
    const char* status = statusName(progressionStatus);
    if (!status) {
        eng::Log::error("GAMEANALYTICS: progression event with status {} dropped", static_cast<int>(progressionStatus));
        return;
    }
    log("progression", {{"status", status}, {"progression01", progression01}});
}

void DesktopGameAnalytics::NewResourceEvent(GAResourceFlowType flowType, const std::string& currency, float amount,
                                            const std::string& itemType, const std::string& itemId) {
    if (!accepting("resource")) return;
    const char* flow = flowName(flowType);
    if (!flow) {
        eng::Log::error("GAMEANALYTICS: resource event with flow type {} dropped", static_cast<int>(flowType));
        return;
    }
    // The amount is widened from float to double in the JSON, so 0.1f is written as
    // 0.10000000149011612.
    log("resource",
        {{"flowType", flow}, {"currency", currency}, {"amount", amount}, {"itemType", itemType}, {"itemId", itemId}});
}

}  // namespace gameanalytics
