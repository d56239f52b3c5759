#pragma once
// The one full-screen ad panel of a desktop ad network: a countdown, a close
// button that is enabled after a while (at once for rewarded ads, which may be
// closed early for no pay), "watched" when the countdown reaches zero, and,
// in headless runs, closing by itself then. Main thread only; the callbacks
// run synchronously inside update() or close().
#include "services/ads/sdk/AdPresentation.h"

#include <functional>
#include <optional>
#include <string>

namespace adsdk {

struct FullScreenShow {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    double durationSeconds = 5;
    double closeAfterSeconds = 0;  // the close button is enabled from this point on
    bool rewarded = false;
};

class FullScreenStage {
public:
    using Callback = std::function<void()>;

    FullScreenStage(std::string network, bool closeWhenWatched);

    bool busy() const { return current_.has_value(); }

    // Puts the panel up at time `now`. Returns a token for dismiss(), or 0
    // (and changes nothing) when a panel is already up.
    int present(const FullScreenShow& show, double now, Callback onWatched, Callback onClosed);

    // Advances the countdown; may call onWatched and, when closing by itself, onClosed.
    void update(double now);

    // The player pressed close: calls onClosed. False when nothing is up or
    // the close button is not enabled yet.
    bool close();

    // Takes the panel away without any callback, if `token` is the one up.
    void dismiss(int token);

    std::optional<FullScreenAdView> view() const;

private:
    struct Showing {
        int token;
        FullScreenShow show;
        double startedAt;
        double now;
        bool watched;
        Callback onWatched;
        Callback onClosed;
    };
    bool closeEnabled(const Showing& showing) const;

    std::string network_;
    bool closeWhenWatched_;
    int lastToken_ = 0;
    std::optional<Showing> current_;
};

}  // namespace adsdk
