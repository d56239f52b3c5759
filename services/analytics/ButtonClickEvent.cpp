/*
 * CallState picks which of the two engine hooks reaches send; the other hook then does nothing,
 * and without a GameAnalytics service nothing is sent.
 */
#include "services/analytics/ButtonClickEvent.h"

#include "engine/core/Engine.h"
#include "services/analytics/sdk/gameanalytics/GameAnalytics.h"

namespace services {

void ButtonClickEvent::onFirstFrame() {
    if (CallState == State::start) send();
}

void ButtonClickEvent::onPointerDown(const eng::PointerEvent&) {
    if (CallState == State::Button) send();
}

void ButtonClickEvent::send() {
    if (auto* ga = engine().service<gameanalytics::GameAnalytics>()) ga->NewDesignEvent(object().name());
}

}  // namespace services
