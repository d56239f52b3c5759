/*
 * Stateless lookup tables from the facade's positions to those of the two SDKs. Where a function
 * for a new view answers none, AdsHandler makes no view; the functions for an existing view always
 * give a position, because that view has to go somewhere. The tables treat corners and
 * out-of-range values differently, so a change to one does not carry over to the others.
 */
#include "services/ads/AdPositions.h"

namespace services {

using gma::AdPosition;
using MaxPosition = applovin::AdViewPosition;

namespace {

// Takes a plain number so that one table serves both BannerPosition and MRECPosition, which number
// their corners alike. A value outside 0 to 5 gives none, and each caller picks its own fallback.
std::optional<AdPosition> ownCorner(int value) {
    switch (value) {
        case 0: return AdPosition::Top;
        case 1: return AdPosition::TopLeft;
        case 2: return AdPosition::TopRight;
        case 3: return AdPosition::Bottom;
        case 4: return AdPosition::BottomLeft;
        case 5: return AdPosition::BottomRight;
        default: return std::nullopt;
    }
}

}  // namespace

AdPosition AdPositions::standardNew(BannerPosition position) {
    return ownCorner(static_cast<int>(position)).value_or(AdPosition::Top);
}

AdPosition AdPositions::standardExisting(BannerPosition position) {
    if (position == BannerPosition::Top) return AdPosition::Top;
    if (position == BannerPosition::Bottom) return AdPosition::Bottom;
    return AdPosition::TopLeft;
}

// Values 3 to 5 are the bottom row, so BottomLeft (4) gives "bottom"; the top row and anything out
// of range give "top".
const char* AdPositions::collapsible(BannerPosition position) {
    const int value = static_cast<int>(position);
    return value >= 3 && value <= 5 ? "bottom" : "top";
}

// Corners give none, so a caller that must have a view has to pass Top or Bottom.
std::optional<AdPosition> AdPositions::adaptiveNew(BannerPosition position) {
    if (position == BannerPosition::Top) return AdPosition::Top;
    if (position == BannerPosition::Bottom) return AdPosition::Bottom;
    return std::nullopt;
}

// Every value but Bottom goes to Top, BottomLeft (4) included.
AdPosition AdPositions::adaptiveExisting(BannerPosition position) {
    return position == BannerPosition::Bottom ? AdPosition::Bottom : AdPosition::Top;
}

std::optional<AdPositions::Pair> AdPositions::doubleNew(BannerPosition position) {
    if (position == BannerPosition::Top) return Pair{AdPosition::TopLeft, AdPosition::TopRight};
    if (position == BannerPosition::Bottom) return Pair{AdPosition::BottomLeft, AdPosition::BottomRight};
    return std::nullopt;
}

AdPositions::Pair AdPositions::doubleExisting(BannerPosition position) {
    if (position == BannerPosition::Bottom) return {AdPosition::BottomLeft, AdPosition::BottomRight};
    return {AdPosition::TopLeft, AdPosition::TopRight};
}

// Every value but Top goes to the bottom centre, TopLeft (1) included.
MaxPosition AdPositions::appLovinAdaptive(BannerPosition position) {
    return position == BannerPosition::Top ? MaxPosition::TopCenter : MaxPosition::BottomCenter;
}

// Keeps all six places apart. Top (0) has no case of its own and shares the default with
// out-of-range values.
MaxPosition AdPositions::appLovinFixed(BannerPosition position) {
    switch (static_cast<int>(position)) {
        case 1: return MaxPosition::TopLeft;
        case 2: return MaxPosition::TopRight;
        case 3: return MaxPosition::BottomCenter;
        case 4: return MaxPosition::BottomLeft;
        case 5: return MaxPosition::BottomRight;
        default: return MaxPosition::TopCenter;
    }
}

std::optional<AdPosition> AdPositions::admobMrecNew(MRECPosition position) {
    return ownCorner(static_cast<int>(position));
}

AdPosition AdPositions::admobMrecExisting(MRECPosition position) {
    return ownCorner(static_cast<int>(position)).value_or(AdPosition::TopLeft);
}

// Here Bottom (3) shares the default, so an out-of-range value lands at the bottom centre, not at
// the top as in appLovinFixed.
MaxPosition AdPositions::appLovinMrec(MRECPosition position) {
    switch (static_cast<int>(position)) {
        case 0: return MaxPosition::TopCenter;
        case 1: return MaxPosition::TopLeft;
        case 2: return MaxPosition::TopRight;
        case 4: return MaxPosition::BottomLeft;
        case 5: return MaxPosition::BottomRight;
        default: return MaxPosition::BottomCenter;
    }
}

}  // namespace services
