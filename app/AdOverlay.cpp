/*
 * Turns the ad networks' presentation models into draw commands and sends the player's presses to
 * the full-screen ad on top. Once a renderer has taken the list, lateFrame() rebuilds it whole;
 * until then it only tracks which network has a panel up and marks the list stale, and drawList()
 * and labels() rebuild it when asked. Both paths set topmost_ and layout_ and end in
 * syncCatcher(), so the input catcher, press() and closeButton() work from the same state. The
 * painting helpers measure from the bottom left with y up, and what is painted later covers what
 * came before.
 */
#include "app/AdOverlay.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvent.h"

namespace app {

namespace {

using eng::Color;
using eng::Rect;
using eng::Vec2;

constexpr Color kDim{0.01f, 0.02f, 0.06f, 0.80f};
constexpr Color kCloseDisabled{0.42f, 0.44f, 0.50f, 0.85f};
constexpr Color kBannerFill{0.95f, 0.96f, 0.98f, 1.0f};
constexpr Color kInk{0.05f, 0.07f, 0.18f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kFaintWhite{1.0f, 1.0f, 1.0f, 0.45f};
constexpr Color kSubtleWhite{1.0f, 1.0f, 1.0f, 0.78f};

const char* formatTitle(adsdk::AdFormat format) {
    switch (format) {
        case adsdk::AdFormat::Interstitial: return "Interstitial ad";
        case adsdk::AdFormat::Rewarded: return "Rewarded video";
        case adsdk::AdFormat::AppOpen: return "App-open ad";
        case adsdk::AdFormat::Banner: return "Banner ad";
        case adsdk::AdFormat::MRec: return "MREC ad";
    }
    return "Ad";
}

// Rounds up, so the countdown shows 1 until the time is really over: 2.1 gives 3. The small
// subtraction absorbs rounding noise, so 3.0000000001 gives 3 and not 4, and a negative rest gives
// 0.
int wholeSecondsLeft(double seconds) { return std::max(0, static_cast<int>(std::ceil(seconds - 1e-9))); }

// The size is held at zero, so a rectangle thinner than twice the border collapses instead of
// turning inside out: width 3 inset by 2 gives width 0.
Rect inset(Rect r, float by) { return {r.x + by, r.y + by, std::max(0.0f, r.w - 2 * by), std::max(0.0f, r.h - 2 * by)}; }

Vec2 centreOf(Rect r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

// Rec. 709 weights applied to the components as they are; green counts most, blue least.
// Components within 0 to 1 give a result within 0 to 1.
float luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

}  // namespace

// The screen-wide element that takes every press while a panel is up.
class AdOverlay::Catcher final : public eng::ui::UiElement {
public:
    // A plain pointer, set by syncCatcher() and cleared by the overlay's destructor, so a press
    // arriving after that is dropped instead of going through a dangling pointer.
    AdOverlay* overlay = nullptr;

    bool hitTest(Vec2) const override { return true; }
    void onPointerDown(const eng::PointerEvent& event) override {
        if (overlay) overlay->press(event.position);
    }
};

// The scale is the geometric mean of the two ratios to the reference size, so 1280x720 gives about
// 0.67. At 1920x1080 the card is 1180x720 at (370, 180) and the close button is 104 wide at (1788,
// 948), which is the top right because y points up. Sizes are raised to at least 1, so a window of
// zero size still gives a usable layout.
AdPanelLayout AdPanelLayout::on(const eng::ScreenSize& screen) {
    const float w = static_cast<float>(std::max(1, screen.width));
    const float h = static_cast<float>(std::max(1, screen.height));
    AdPanelLayout l;
    l.scale = std::max(0.05f, std::sqrt((w / 1920.0f) * (h / 1080.0f)));
    l.screen = {0, 0, w, h};
    // The fractions of the screen take over when its shape is far from the reference. A 1080x1920
    // portrait screen has scale 1, so the width is held to 928.8 instead of 1180 while the height
    // stays 720.
    const float cardW = std::min(w * 0.86f, 1180.0f * l.scale);
    const float cardH = std::min(h * 0.74f, 720.0f * l.scale);
    l.card = {std::round((w - cardW) * 0.5f), std::round((h - cardH) * 0.5f), std::round(cardW), std::round(cardH)};
    const float size = std::round(104.0f * l.scale);
    const float margin = std::round(28.0f * l.scale);
    l.closeButton = {w - margin - size, h - margin - size, size, size};
    return l;
}

AdOverlay::AdOverlay(eng::Engine& engine, std::vector<adsdk::AdDisplay*> networks)
    : engine_(engine), networks_(std::move(networks)) {
    // Null entries go here once, because the loops over networks_ dereference without a check.
    std::erase(networks_, nullptr);
}

AdOverlay::~AdOverlay() {
    // The catcher is cut off before its object is destroyed. Both handles are tested, as no panel
    // may ever have come up.
    if (Catcher* c = catcher_.get()) c->overlay = nullptr;
    if (eng::SceneObject* o = catcherObject_.get()) o->destroy();
}

void AdOverlay::lateFrame() {
    // Headless frames draw nothing: no renderer to look for every frame.
    if (!overlayRegistered_ && !engine_.headless())
        if (eng::Renderer* renderer = engine_.system<eng::Renderer>()) {
            // The renderer gets the address of list_, not a copy, so from here on the list is
            // cleared and refilled in place.
            renderer->addOverlay(&list_, kOverlayOrder);
            overlayRegistered_ = true;
        }
    if (overlayRegistered_)
        rebuild();
    else
        followFullScreen();
}

void AdOverlay::followFullScreen() {
    stale_ = true;
    topmost_ = nullptr;
    layout_ = AdPanelLayout::on(engine_.screen());
    // The last network with a view wins, the same choice rebuild() makes, but without asking for
    // presentations or painting anything.
    for (adsdk::AdDisplay* network : networks_)
        if (network->fullScreenView()) topmost_ = network;
    syncCatcher();
}

const eng::DrawList2D& AdOverlay::drawList() const {
    // The list acts as a cache behind a const getter, but filling it also refreshes topmost_,
    // layout_ and the catcher. The reference stays the same while its contents change with the
    // next rebuild.
    if (stale_) const_cast<AdOverlay*>(this)->rebuild();
    return list_;
}

const std::vector<AdOverlay::Label>& AdOverlay::labels() const {
    if (stale_) const_cast<AdOverlay*>(this)->rebuild();
    return labels_;
}

std::optional<eng::Rect> AdOverlay::closeButton() const {
    if (!topmost_) return std::nullopt;
    return layout_.closeButton;
}

bool AdOverlay::press(Vec2 at) {
    // False covers a press beside the button as well as a refused close. The catcher ignores the
    // result, so the press is used up either way.
    if (!topmost_ || !layout_.closeButton.contains(at.x, at.y)) return false;
    return topmost_->closeFullScreen();
}

void AdOverlay::rebuild() {
    stale_ = false;
    list_.clear();
    labels_.clear();
    topmost_ = nullptr;
    fonts_.setFrame(engine_.time().frameCount());
    const eng::ScreenSize& screen = engine_.screen();
    const adsdk::ScreenSize adScreen{static_cast<float>(screen.width), static_cast<float>(screen.height),
                                     screen.dpiScale > 0 ? screen.dpiScale : 1.0f};
    layout_ = AdPanelLayout::on(screen);

    std::vector<std::pair<adsdk::AdDisplay*, adsdk::AdPresentation>>& shown = shown_;
    shown.clear();
    // Each network is asked once per rebuild, so its banners and its panel come from the same
    // snapshot although they are painted in separate passes.
    for (adsdk::AdDisplay* network : networks_) shown.emplace_back(network, network->presentation());

    eng::ui::UiPainter painter(list_, shapes_, fonts_);
    // Banners first: a full-screen ad covers them, as it does on a phone.
    for (const auto& [network, presentation] : shown)
        for (const adsdk::BannerAdView& view : presentation.banners)
            if (view.visible && view.loaded) drawBanner(painter, view, adScreen);
    for (const auto& [network, presentation] : shown)
        if (presentation.fullScreen) {
            drawPanel(painter, *presentation.fullScreen, layout_);
            // Overwritten for each panel painted, so it ends as the last one, which is the one the
            // player sees on top.
            topmost_ = network;
        }
    syncCatcher();
}

void AdOverlay::syncCatcher() {
    const bool wanted = topmost_ != nullptr;
    eng::SceneObject* object = catcherObject_.get();
    // The object is made only when a panel first needs it and is then switched on and off. If the
    // handle has gone dead, the next panel makes a new one.
    if (!object) {
        if (!wanted) return;
        object = &engine_.scenes().persistentScene().createObject("Ad Overlay Input");
        auto& canvas = object->addComponent<eng::ui::Canvas>();
        canvas.sortOrder = INT_MAX;
        canvas.scaleMode = eng::ui::Canvas::ScaleMode::ConstantPixelSize;
        auto& catcher = object->addComponent<Catcher>();
        catcher.overlay = this;
        catcherObject_ = object;
        catcher_ = &catcher;
    }
    if (object->activeSelf() != wanted) object->setActive(wanted);
}

void AdOverlay::text(eng::ui::UiPainter& painter, const std::string& s, Vec2 centre, float pixels, bool bold,
                     Color color, float outlinePixels, Color outline) {
    eng::ui::GlyphSet* glyphs = fonts_.glyphs(bold, pixels);
    if (!glyphs || s.empty()) return;  // a missing font is reported once by the library
    const std::u32string line = eng::ui::decodeUtf8(s);
    const float width = glyphs->measure(line);
    const float left = std::round(centre.x - width * 0.5f);
    // Descent counts as negative here. With ascent 30, descent -10 and a centre at 100 the
    // baseline lands on 90, and the recorded box runs from 80 to 120.
    const float baseline = std::round(centre.y - (glyphs->ascent() + glyphs->descent()) * 0.5f);

    std::vector<std::pair<Vec2, Color>> passes;
    // The outline is the same text painted eight times at 45 degree steps round a circle; the fill
    // pass is added last so that it covers their middle.
    if (outlinePixels > 0 && outline.a > 0)
        for (int k = 0; k < 8; ++k) {
            const float angle = static_cast<float>(k) * 0.785398f;
            passes.push_back({Vec2{std::cos(angle), std::sin(angle)} * outlinePixels, outline});
        }
    passes.push_back({Vec2(0.0f), color});
    for (const auto& [offset, passColor] : passes) {
        float x = left;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const eng::ui::Glyph& g = glyphs->glyph(line[i]);
            // A glyph without a page paints nothing but still advances the pen below.
            if (g.page)
                painter.image({std::round(x + g.x0 + offset.x), std::round(baseline + g.y0 + offset.y), g.x1 - g.x0,
                               g.y1 - g.y0},
                              *g.page, g.uv, passColor);
            x += g.advance;
            if (i + 1 < line.size()) x += glyphs->kerning(line[i], line[i + 1]);
        }
    }
    // Recorded once per text, not per pass. A text skipped above for want of a font leaves no
    // label, so readers of labels() don't find it.
    labels_.push_back({s, {left, baseline + glyphs->descent(), width, glyphs->ascent() - glyphs->descent()}});
}

void AdOverlay::drawBanner(eng::ui::UiPainter& painter, const adsdk::BannerAdView& view,
                           const adsdk::ScreenSize& screen) {
    const adsdk::RectPx px = view.rectIn(screen);
    // The network measures y down from the top: on a 1080 high screen a 100 high banner at y 0
    // ends up at 980.
    const Rect r{px.x, screen.height - px.y - px.height, px.width, px.height};
    if (r.w <= 0 || r.h <= 0) return;
    const float density = screen.density;
    const Color fill = view.background ? Color{(*view.background)[0], (*view.background)[1], (*view.background)[2],
                                               (*view.background)[3]}
                                       : kBannerFill;
    const Color ink = luminance(fill) > 0.5f ? kInk : kWhite;

    // The border is what remains of this dark rectangle once the fill is painted inset over it.
    painter.rect(r, kInk);
    painter.rect(inset(r, std::max(1.0f, std::round(2.0f * density))), fill);
    painter.pushClip(r);
    // The "Ad" badge every ad view carries, in its top-left corner.
    const Rect badge{r.x + 4 * density, r.y + r.h - 4 * density - 16 * density, 26 * density, 16 * density};
    painter.rect(badge, theme_.gold);
    text(painter, "Ad", centreOf(badge), 12 * density, true, kInk);

    const std::string label = view.label();
    // Starts at 30% of the banner's height and shrinks in proportion when too wide: 20 pixels, 400
    // wide in a room of 300, becomes 15. It stops at 8, where the clip has to cut what still
    // sticks out.
    float pixels = std::clamp(r.h * 0.30f, 10.0f, 26.0f * density);
    if (eng::ui::GlyphSet* g = fonts_.glyphs(false, pixels)) {
        const float room = r.w - badge.w - 16 * density;
        const float width = g->measure(eng::ui::decodeUtf8(label));
        if (width > room && room > 0) pixels = std::max(8.0f, pixels * room / width);
    }
    text(painter, label, {r.x + badge.w * 0.5f + r.w * 0.5f, r.y + r.h * 0.5f}, pixels, false, ink);
    painter.popClip();
}

void AdOverlay::drawPanel(eng::ui::UiPainter& painter, const adsdk::FullScreenAdView& view, const AdPanelLayout& l) {
    const float s = l.scale;
    // At a card height of 360 this is 0.5, and the offsets below, counted down from the card's
    // top, halve with it. The close button lies outside the card and uses the screen's scale
    // instead.
    const float u = l.card.h / 720.0f;  // card units: the contents follow the card's size
    painter.rect(l.screen, kDim);

    painter.shadow({l.card.x, l.card.y + theme_.shadowOffset.y * u, l.card.w, l.card.h}, theme_.panelRadius * u,
                   theme_.shadowBlur * u, theme_.shadow);
    painter.roundedRectOutlined(l.card, theme_.panelRadius * u, theme_.panel, theme_.outlineWidth * u,
                                theme_.panelOutline);
    const float top = l.card.y + l.card.h;
    const float mid = l.card.x + l.card.w * 0.5f;
    text(painter, view.network, {mid, top - 70 * u}, 46 * u, true, theme_.gold, 2 * u, theme_.textOutline);
    text(painter, formatTitle(view.format), {mid, top - 158 * u}, 76 * u, true, kWhite, 3 * u, theme_.textOutline);
    text(painter, view.unitId, {mid, top - 232 * u}, 32 * u, false, kSubtleWhite);

    const Vec2 clock{mid, top - 420 * u};
    const float radius = 118 * u;
    painter.circle(clock, radius + theme_.outlineWidth * u, theme_.panelOutline);
    painter.circle(clock, radius, theme_.secondary);
    text(painter, std::to_string(wholeSecondsLeft(view.secondsRemaining)), clock, 150 * u, true, kWhite, 3 * u,
         theme_.textOutline);

    const Vec2 footer{mid, top - 622 * u};
    if (view.rewarded) {
        // AutoplayBot::closeFullScreenAd() looks for "Reward earned" and for labels starting with
        // "Reward", so changing these words changes when the bot closes a rewarded ad.
        const std::string line = view.watched ? "Reward earned"
                                              : "Reward in " + std::to_string(wholeSecondsLeft(view.secondsRemaining)) + " s";
        text(painter, line, footer, 50 * u, true, theme_.success, 2 * u, theme_.textOutline);
    } else if (view.closeEnabled) {
        text(painter, "You can close the ad now", footer, 40 * u, false, kSubtleWhite);
    }

    // The close button: a round "✕", greyed while the network keeps it disabled.
    const Rect& b = l.closeButton;
    const Vec2 centre = centreOf(b);
    painter.circle(centre, b.w * 0.5f, view.closeEnabled ? theme_.panelOutline : kFaintWhite);
    painter.circle(centre, b.w * 0.5f - theme_.outlineWidth * s, view.closeEnabled ? theme_.danger : kCloseDisabled);
    text(painter, "\u2715", centre, 58 * s, true, view.closeEnabled ? kWhite : kFaintWhite);
}

}  // namespace app
