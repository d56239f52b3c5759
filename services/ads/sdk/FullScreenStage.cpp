/*
 * Holds at most one panel in current_ and takes it from shown to watched to closed. present()
 * fills it, update() advances its clock and fires onWatched once, and close() or dismiss() empties
 * it. The clock moves only with the times passed to update().
 */
#include "services/ads/sdk/FullScreenStage.h"

#include <algorithm>

namespace adsdk {

FullScreenStage::FullScreenStage(std::string network, bool closeWhenWatched)
    : network_(std::move(network)), closeWhenWatched_(closeWhenWatched) {}

int FullScreenStage::present(const FullScreenShow& show, double now, Callback onWatched, Callback onClosed) {
    if (current_) return 0;
    current_ = Showing{++lastToken_, show, now, now, false, std::move(onWatched), std::move(onClosed)};
    return lastToken_;
}

void FullScreenStage::update(double now) {
    if (!current_) return;
    current_->now = std::max(current_->now, now);
    if (!current_->watched && current_->now - current_->startedAt >= current_->show.durationSeconds) {
        current_->watched = true;
        // Called through a copy, since the handler may dismiss the panel and so destroy the stored
        // function while it runs.
        auto onWatched = current_->onWatched;
        if (onWatched) onWatched();
    }
    // current_ is tested again because onWatched may have taken the panel away.
    if (current_ && current_->watched && closeWhenWatched_) close();
}

bool FullScreenStage::close() {
    if (!current_ || !closeEnabled(*current_)) return false;
    // Clear first: the handler may put the next panel up.
    auto onClosed = std::move(current_->onClosed);
    current_.reset();
    if (onClosed) onClosed();
    return true;
}

// Tokens start at 1 and grow, so a stale token, or the 0 of a refused present(), leaves a newer
// panel up.
void FullScreenStage::dismiss(int token) {
    if (current_ && current_->token == token) current_.reset();
}

bool FullScreenStage::closeEnabled(const Showing& showing) const {
    return showing.watched || showing.now - showing.startedAt >= showing.show.closeAfterSeconds;
}

std::optional<FullScreenAdView> FullScreenStage::view() const {
    if (!current_) return std::nullopt;
    FullScreenAdView view;
    view.format = current_->show.format;
    view.unitId = current_->show.unitId;
    view.network = network_;
    view.secondsRemaining = std::max(0.0, current_->show.durationSeconds - (current_->now - current_->startedAt));
    view.closeEnabled = closeEnabled(*current_);
    view.rewarded = current_->show.rewarded;
    view.watched = current_->watched;
    return view;
}

}  // namespace adsdk
