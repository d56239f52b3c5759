// The layout rules of the ads' presentation model: where a view of a size
// lands for each anchor, and how tall an anchored adaptive banner is.
#include "services/ads/sdk/AdPresentation.h"

#include <gtest/gtest.h>

namespace {

using adsdk::Anchor;
using adsdk::RectPx;

TEST(AdPresentationTest, ViewsLandAtTheirAnchorsInPixels) {
    const adsdk::ScreenSize screen{1000, 2000, 2};  // 500 x 1000 dp
    const struct {
        Anchor anchor;
        RectPx rect;
    } cases[] = {
        {Anchor::TopLeft, {0, 0, 640, 100}},         {Anchor::TopCenter, {180, 0, 640, 100}},
        {Anchor::TopRight, {360, 0, 640, 100}},      {Anchor::BottomLeft, {0, 1900, 640, 100}},
        {Anchor::BottomCenter, {180, 1900, 640, 100}}, {Anchor::BottomRight, {360, 1900, 640, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        EXPECT_EQ(adsdk::placeRect(c.anchor, {320, 50}, screen), c.rect);
    }
}

TEST(AdPresentationTest, AnchoredAdaptiveHeightFollowsWidthWithinItsBounds) {
    const struct {
        float widthDp;
        float screenHeightDp;
        float heightDp;
    } cases[] = {
        {320, 640, 50},   // never under 50
        {360, 780, 56},   // a sixth-and-a-bit of the width
        {411, 900, 64},
        {800, 1280, 90},  // never over 90
        {800, 360, 54},   // landscape: at most 15 % of the screen height
        {800, 200, 50},   // ... but still never under 50
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.widthDp);
        EXPECT_FLOAT_EQ(adsdk::adaptiveBannerHeightDp(c.widthDp, c.screenHeightDp), c.heightDp);
    }
}

TEST(AdPresentationTest, FullWidthViewsSpanTheScreenAndABadDensityCountsAsOne) {
    const auto fullWidth = adsdk::ViewSizeDp::fullWidthAdaptive();
    EXPECT_EQ(adsdk::resolveSize(fullWidth, {1080, 2340, 3}), (adsdk::SizeDp{360, 56}));
    EXPECT_EQ(adsdk::resolveSize(fullWidth, {360, 780, 0}), (adsdk::SizeDp{360, 56}));
    EXPECT_EQ(adsdk::resolveSize(adsdk::ViewSizeDp::fixed(300, 250), {1080, 2340, 3}), (adsdk::SizeDp{300, 250}));
}

}  // namespace
