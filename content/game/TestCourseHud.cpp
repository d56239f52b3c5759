/*
 * Builds the HUD of a course in code: the controls on foot and in flight, the race readouts and
 * markers, the tutorial, and the panels for pause, win, loss and offers. Small build functions
 * each make one piece through a shared set of helpers and either return its root object or write
 * the pieces into the component that updates them. The entry function calls them in drawing order,
 * since later elements lie over earlier ones, then hides most of the result. Last it hands the
 * collected objects to the HUD handle, the key bindings and the tutorial, which need pieces made
 * at different stages.
 */
#include "content/game/TestCourseHud.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/ContentLibrary.h"
#include "content/RaceHudData.h"
#include "flight/BrakeButton.h"
#include "flight/CompassTape.h"
#include "content/game/ContentArt.h"
#include "content/game/LandscapeParts.h"
#include "flight/InstrumentStrip.h"
#include "flight/ThrottleControl.h"
#include "play/TutorialPages.h"
#include "play/UiMotion.h"
#include "play/WinPanelContent.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiBuilder.h"
#include "flight/HandleTiltMovement.h"
#include "flight/NosScript.h"
#include "flight/PlaneInfoHud.h"
#include "flight/TouchDragInput.h"
#include "play/EdgeArrow.h"
#include "play/HUDHandle.h"
#include "play/HudKeys.h"
#include "play/KeepLineBreaks.h"
#include "play/NextLevelButton.h"
#include "play/PlaneDropManager.h"
#include "play/PlaneMarker.h"
#include "play/PlaneOfferButton.h"
#include "play/RaceHud.h"
#include "play/RaceStandings.h"
#include "play/RivalMarkers.h"
#include "play/SpeedSense.h"
#include "content/game/PlaneCardArt.h"
#include "engine/ui/Canvas.h"

namespace content::game {

namespace {

using eng::Color;
using eng::Vec2;
using eng::SceneObject;
namespace ui = eng::ui;

// Anchors are shares of the parent with y pointing up, so (0, 1) is its top left corner. An
// element hangs by the same point of its own rectangle, so a negative y moves it inwards from the
// top and a positive y inwards from the bottom.
const Vec2 kCentre{0.5f, 0.5f};
const Vec2 kTop{0.5f, 1.0f};
const Vec2 kBottom{0.5f, 0.0f};
const Vec2 kTopLeft{0.0f, 1.0f};
const Vec2 kTopRight{1.0f, 1.0f};
const Vec2 kBottomLeft{0.0f, 0.0f};
const Vec2 kBottomRight{1.0f, 0.0f};

// The top banner ad covers the top of the screen (about 135 reference units
// at 1280 x 720): the top row of the HUD starts below it.
constexpr float kTopRow = -176.0f;
// The race readouts, under the speed: the lowest of the top instruments.
constexpr float kRaceInfoTop = kTopRow - 120.0f;
// The speed panel ends at -176 - 104 = -280, which leaves 16 units above the race readouts at
// -296. They end at -432, and the tutorial card is placed from these same two constants, so a
// change here moves the card too.
constexpr float kRaceInfoHeight = 136.0f;

// Replaces the alpha rather than scaling it: a theme colour that is already translucent comes out
// at exactly `a`.
Color withAlpha(Color c, float a) { return Color{c.r, c.g, c.b, a}; }

// The theme, the texts and the drawing switch that every build function needs, with helpers that
// give elements the same defaults. It holds references, so it must not outlive the theme and the
// library; here it lives only for the one call that builds the HUD.
struct Builder {
    const ui::UiTheme& t;
    const ContentLibrary& lib;
    // Whether the HUD is drawn: pictures are painted for the renderer alone,
    // and without one (headless runs) every picture stays null.
    bool drawn;

    // Every fixed text of the HUD is looked up by key in the library. The reference points at what
    // the library returns, so no copy is made here.
    const std::string& text(const std::string& key) const { return lib.hudText(key); }
    template <class Paint>
    std::shared_ptr<eng::Image> picture(const Paint& paint) const {
        // The painter is passed as a callable and not as a finished picture, so a headless run
        // never does the painting. Whatever receives the result has to accept a null picture.
        return drawn ? paint() : nullptr;
    }

    // Returns the text so that the caller can go on to set colour, outline or wrapping, often
    // chained onto the call itself. The bold flag and the alignment have defaults; text is centred
    // in its box unless told otherwise.
    ui::Text& label(SceneObject& parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 pos, Vec2 box,
                    float size, bool bold = false, ui::TextAlign align = ui::TextAlign::Center) const {
        ui::Text& l = ui::makeLabel(parent, name, text, t, anchor, pos, box, size, bold);
        l.alignment = align;
        return l;
    }
    // The font size is not an argument of makeButton, so it is set afterwards on the child named
    // "Label". If there is no such child, or it has no text, the button simply keeps the size it
    // was made with.
    ui::Button& button(SceneObject& parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 pos, Vec2 size,
                       ui::ButtonStyle style, float fontSize) const {
        ui::Button& b = ui::makeButton(parent, name, text, t, anchor, pos, size, style);
        if (SceneObject* l = b.object().findChild("Label"))
            if (auto* text = l->getComponent<ui::Text>()) text->fontSize = fontSize;
        return b;
    }
    // Panels are decoration by default: with raycastTarget off, a press on one goes on to whatever
    // lies below. A panel that has to catch presses itself must turn it back on, as the plane
    // offer does.
    ui::Image& panel(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) const {
        ui::Image& p = ui::makePanel(parent, name, t, anchor, pos, size);
        p.raycastTarget = false;
        return p;
    }
    // Takes no presses and keeps the picture's proportions. With a null sprite it serves as a
    // plain coloured shape; the badges and ad tags made that way turn preserveAspect off so that
    // they fill the box they are given.
    ui::Image& image(SceneObject& parent, const std::string& name, std::shared_ptr<const eng::Image> sprite, Color color,
                     Vec2 anchor, Vec2 pos, Vec2 size) const {
        ui::RectLayout& r = ui::makeElement(parent, name, anchor, pos, size);
        ui::Image& img = r.object().addComponent<ui::Image>();
        img.sprite = std::move(sprite);
        img.color = color;
        img.preserveAspect = true;
        img.raycastTarget = false;
        return img;
    }
    // The key that stands in for a button, under it as the brake shows SPACE.
    ui::Text& keyHint(SceneObject& button, const std::string& key, float below = -30.0f) const {
        // `key` is the name of a HUD text, not the text to show. The hint is a child of the
        // button, so it appears and disappears with it. Callers whose hint belongs beside the
        // button call place() on the result to replace this position.
        ui::Text& hint = label(button, "Key Hint", text(key), kBottom, {0.0f, below}, {260.0f, 40.0f}, 26.0f, true);
        hint.color = withAlpha(t.text, 0.9f);
        hint.outlineWidth = 3.0f;
        hint.outlineColor = Color{0.02f, 0.04f, 0.12f, 0.8f};
        hint.wrap = false;
        return hint;
    }
    // A full-screen object without a look of its own, to group elements.
    SceneObject& group(SceneObject& parent, const std::string& name) const { return ui::makeStretched(parent, name).object(); }
};

// OpenMainMenu with its argument, as a button's listener (a no-op once the HUD is gone).
eng::Action menuAction(play::HUDHandle& handle, bool openLevelSelection) {
    // The listener keeps a handle instead of the reference, because the button may still fire
    // after the HUD's component has been destroyed; the handle then gives null. The flag is copied
    // into the lambda, so each button keeps its own choice.
    return eng::Action(std::function<void()>([hud = eng::Handle<play::HUDHandle>(&handle), openLevelSelection] {
        if (play::HUDHandle* h = hud.get()) h->OpenMainMenu(openLevelSelection);
    }));
}

// ---- on foot ----

SceneObject& buildLookArea(const Builder& b, SceneObject& hud) {
    // The image is added directly and not through the image helper, which would switch
    // raycastTarget off and leave nothing to catch the drags.
    SceneObject& area = b.group(hud, kLookAreaName);
    ui::Image& catcher = area.addComponent<ui::Image>();
    catcher.color = Color{0, 0, 0, 0};  // invisible, but it takes the drags
    area.addComponent<flight::TouchDragInput>();
    return area;
}

// ---- flight ----

SceneObject& buildInstruments(const Builder& b, SceneObject& hud, flight::PlaneInfoHud& info) {
    // All the instruments share one full-screen parent, so a single setActive on the returned
    // group shows or hides the speed, the compass and both gauges together.
    SceneObject& group = b.group(hud, kInstrumentsName);
    // Speed, top left.
    ui::Image& speedPanel = b.panel(group, "Speed Panel", kTopLeft, {40.0f, kTopRow}, {390.0f, 104.0f});
    speedPanel.color = withAlpha(b.t.panel, 0.82f);
    info.Speed = &b.label(speedPanel.object(), "Speed", b.text("speed"), kCentre, {0.0f, 0.0f}, {370.0f, 90.0f}, 48.0f, true);

    // The compass tape, top centre.
    ui::RectLayout& compassRect = ui::makeElement(group, "Compass", kTop, {0.0f, kTopRow}, {480.0f, 96.0f});
    // The tape spans 240 units either side of the middle. The gauges are centred at 390 and are
    // 260 wide, so their inner edges lie at 390 - 130 = 260 and a gap of 20 is left on each side.
    // Widening any of the three means moving the gauges.
    auto& compass = compassRect.object().addComponent<flight::CompassTape>();
    const struct {
        const char* text;
        float bearing;
    } points[] = {{"N", 0}, {"NE", 45}, {"E", 90}, {"SE", 135}, {"S", 180}, {"SW", 225}, {"W", 270}, {"NW", 315}};
    for (const auto& p : points) {
        // One letter means a main direction, which is written larger (42 against 30), and N alone
        // is gold.
        const bool cardinal = std::string(p.text).size() == 1;
        ui::Text& l = b.label(compassRect.object(), std::string("Bearing ") + p.text, p.text, kCentre, {0.0f, 0.0f}, {90.0f, 60.0f},
                              cardinal ? 42.0f : 30.0f, true);
        if (std::string(p.text) == "N") l.color = b.t.gold;
        // All eight labels are made at the same spot in the centre; the bearing passed here is
        // what tells them apart. The compass works on the label's layout, so the label has to
        // exist first.
        compass.addLabel(*l.layout(), p.bearing);
    }
    info.Compass = &compassRect.object();

    // Altitude and bank, either side of the compass: a scrolling ladder, a caption and the reading.
    const auto gauge = [&](const std::string& name, const std::string& caption, const std::string& unit, float x,
                           std::shared_ptr<eng::Image> ladder, Color tint) -> std::pair<ui::Text*, ui::RawImage*> {
        // One recipe for both gauges, so altitude and bank stay mirror images of each other; only
        // the names, the unit, the side, the ladder and its tint differ. It returns the two parts
        // that change in flight, the reading and the strip.
        ui::Image& p = b.panel(group, name, kTop, {x, kTopRow}, {260.0f, 150.0f});
        p.color = withAlpha(b.t.panel, 0.82f);
        ui::RectLayout& stripRect = ui::makeElement(p.object(), name + " Strip", {0.0f, 0.5f}, {18.0f, 0.0f}, {56.0f, 124.0f});
        auto& strip = stripRect.object().addComponent<flight::InstrumentStrip>();
        // The ladder is null in a headless run. The strip is still made, so the pointers stored in
        // the info component are set either way.
        strip.texture = std::move(ladder);
        strip.uvRect = {0.0f, 0.0f, 1.0f, 0.5f};  // 25 units (degrees) of the ladder in view
        strip.color = tint;
        strip.raycastTarget = false;
        // The reference mark across the middle of the ladder.
        b.image(p.object(), name + " Mark", nullptr, b.t.gold, {0.0f, 0.5f}, {12.0f, 0.0f}, {68.0f, 5.0f});
        b.label(p.object(), name + " Caption", caption, {1.0f, 1.0f}, {-16.0f, -10.0f}, {170.0f, 44.0f}, 32.0f, true,
                ui::TextAlign::Right).color = withAlpha(b.t.text, 0.8f);
        // The unit sits in its own label, so the reading's text stays the bare number.
        const float unitWidth = unit.empty() ? 0.0f : 44.0f;
        // The reading gives up the unit's width on its right but keeps its left edge. With a unit
        // the box is 126 wide and ends 60 from the panel's right edge; without one it is 170 wide
        // and ends 16 from it. Both begin 186 from the right, which is 74 from the left in a 260
        // panel, exactly where the ladder strip ends (18 + 56).
        ui::Text& value = b.label(p.object(), name + " Value", "0", {1.0f, 0.0f}, {-16.0f - unitWidth, 14.0f}, {170.0f - unitWidth, 80.0f},
                                  60.0f, true, ui::TextAlign::Right);
        value.wrap = false;
        if (!unit.empty())
            b.label(p.object(), name + " Unit", unit, {1.0f, 0.0f}, {-14.0f, 18.0f}, {unitWidth, 56.0f}, 36.0f, true, ui::TextAlign::Left)
                .color = withAlpha(b.t.text, 0.8f);
        return {&value, &strip};
    };
    // The bank gauge passes an empty unit, so it gets no unit label and its reading takes the full
    // width. The tints multiply nothing else here: altitude keeps its ladder near white and bank
    // is coloured light blue.
    auto [altitude, altitudeStrip] = gauge("Altitude", b.text("altitude"), b.text("altitudeUnit"), -390.0f, b.picture(ContentArt::altitudeLadder), Color{1, 1, 1, 0.95f});
    auto [bank, bankStrip] = gauge("Bank", b.text("bank"), "", 390.0f, b.picture(ContentArt::bankLadder), Color{0.55f, 0.9f, 1.0f, 0.95f});
    // The info component gets plain pointers to the readings and the strips. It sits on the HUD's
    // root object, above the elements it refers to.
    info.Altitude = altitude;
    info.AltitudeLines = altitudeStrip;
    info.Roll = bank;
    info.RollLines = bankStrip;
    return group;
}

// The column on the right edge that sets the throttle. The control component goes on the column
// itself, and the caption and the two signs are its children, so they are hidden with it.
SceneObject& buildThrottle(const Builder& b, SceneObject& hud) {
    ui::RectLayout& r = ui::makeElement(hud, kThrottleName, kBottomRight, {-80.0f, 80.0f}, {150.0f, 470.0f});
    r.object().addComponent<flight::ThrottleControl>();
    // The caption hangs above the column, from 8 to 62 units over its top edge. The tutorial's
    // pointer to the throttle is placed to clear it, so the two have to move together.
    b.label(r.object(), "Caption", b.text("throttle"), kTop, {0.0f, 62.0f}, {260.0f, 54.0f}, 36.0f, true);
    // Both signs stand just outside the column: 44 wide and starting 48 to the left, they end 4
    // units short of it. The lower one is a true minus sign, which is as wide as the plus in many
    // fonts, and not a hyphen.
    b.label(r.object(), "More", "+", {0.0f, 1.0f}, {-48.0f, -6.0f}, {44.0f, 60.0f}, 54.0f, true);
    b.label(r.object(), "Less", "\u2212", {0.0f, 0.0f}, {-48.0f, 6.0f}, {44.0f, 60.0f}, 54.0f, true);
    return r.object();
}

// Builds the brake from a plain image plus BrakeButton, and copies the theme's outline and shadow
// onto it so that it matches the real buttons.
SceneObject& buildBrake(const Builder& b, SceneObject& hud) {
    // The look of a round button; it is held, not clicked, so it has no Button.
    ui::RectLayout& r = ui::makeElement(hud, kBrakeButtonName, kBottomRight, {-300.0f, 90.0f}, {190.0f, 190.0f});
    SceneObject& o = r.object();
    ui::Image& img = o.addComponent<ui::Image>();
    img.color = b.t.danger;
    // Half the side of the 190 square, which makes it a circle. The radius has to follow if the
    // size changes.
    img.cornerRadius = 95.0f;
    img.outlineWidth = b.t.outlineWidth;
    img.outlineColor = Color{1, 1, 1, 0.95f};
    img.shadow = true;
    img.shadowOffset = b.t.shadowOffset;
    img.shadowBlur = b.t.shadowBlur;
    img.shadowColor = b.t.shadow;
    img.gloss = true;
    o.addComponent<flight::BrakeButton>();
    b.label(o, "Label", b.text("brake"), kCentre, {0.0f, 0.0f}, {180.0f, 80.0f}, 42.0f, true);
    b.label(o, "Key Hint", b.text("brakeKey"), kBottom, {0.0f, -44.0f}, {200.0f, 40.0f}, 26.0f, true).color = withAlpha(b.t.text, 0.75f);
    return o;
}

// The nitro button (held: NosScript takes its press and release) with its
// gauge and the stock, and the ad button that covers it while the stock is 0.
SceneObject& buildNitro(const Builder& b, SceneObject& hud) {
    // Shares its right edge with the brake and stands above it: the brake reaches up to 90 + 190 =
    // 280 and this area begins at 330. Inside, the 180 high button rises from the bottom and the
    // 30 high gauge hangs from the top, which leaves 20 of the 230 units between them.
    ui::RectLayout& area = ui::makeElement(hud, kNitroName, kBottomRight, {-300.0f, 330.0f}, {190.0f, 230.0f});
    SceneObject& group = area.object();
    ui::Image& gauge = ui::makeGauge(group, "Gauge", b.t, kTop, {0.0f, 0.0f}, {170.0f, 30.0f}, Color{0.35f, 0.85f, 1.0f, 1.0f});
    gauge.fillMethod = ui::Image::FillMethod::Horizontal;
    ui::Button& nitro = b.button(group, kNitroButtonName, b.text("nitro"), kBottom, {0.0f, 0.0f}, {180.0f, 180.0f},
                                 ui::ButtonStyle::Primary, 40.0f);
    // Raised by 18 to make room for the stock count, which sits in the lower part of the same
    // button.
    if (SceneObject* l = nitro.object().findChild("Label")) l->placement().setLocalPosition({0.0f, 18.0f, 0.0f});
    ui::Text& stock = b.label(nitro.object(), "Stock", "0", kBottom, {0.0f, 22.0f}, {160.0f, 56.0f}, 44.0f, true);
    stock.color = b.t.gold;
    // Same place and size as the nitro button and made after it, so while it is active it covers
    // that button completely and takes its presses.
    ui::Button& ad = b.button(group, kNitroAdButtonName, b.text("nitroAd"), kBottom, {0.0f, 0.0f}, {180.0f, 180.0f},
                              ui::ButtonStyle::Success, 60.0f);
    ui::Image& adTag = b.image(ad.object(), "Ad Tag", nullptr, b.t.gold, {1.0f, 1.0f}, {10.0f, 14.0f}, {70.0f, 44.0f});
    adTag.cornerRadius = 14.0f;
    adTag.preserveAspect = false;
    b.label(adTag.object(), "Text", b.text("adTag"), kCentre, {0.0f, 0.0f}, {66.0f, 42.0f}, 28.0f, true);
    // Both buttons get a hint of their own, so the key stays on show whichever of the two is
    // active. It goes to the left of the button: 40 wide and starting at -44, it ends 4 units
    // before the edge.
    for (ui::Button* held : {&nitro, &ad}) {
        ui::Text& hint = b.keyHint(held->object(), "nitroKey");
        hint.layout()->place({0.0f, 0.5f}, {-44.0f, 0.0f}, {40.0f, 40.0f});
    }
    // Added to the nitro button itself, since that is the object that receives the press and the
    // release. The gauge, the stock and the ad button must already exist, because their addresses
    // are handed over here.
    auto& nos = nitro.object().addComponent<flight::NosScript>();
    nos.NOsSliderImage = &gauge;
    nos.NosTxt = &stock;
    nos.AdButton = &ad.object();
    // Only the ad button is hidden here; the group as a whole is switched off later with the rest
    // of the start-up state.
    ad.object().setActive(false);
    return group;
}

// ---- the race ----

// Ring count, place and time, top left under the speed.
SceneObject& buildRaceInfo(const Builder& b, SceneObject& hud, play::RaceHud& race) {
    // Made with empty texts; RaceHud gets the three labels through the pointers set below. The
    // panel has the width and left margin of the speed panel, so the two read as one block.
    ui::Image& p = b.panel(hud, "Race Info", kTopLeft, {40.0f, kRaceInfoTop}, {390.0f, kRaceInfoHeight});
    p.color = withAlpha(b.t.panel, 0.82f);
    ui::Text& ring = b.label(p.object(), "Ring Count", "", kTop, {0.0f, -12.0f}, {370.0f, 64.0f}, 46.0f, true);
    ring.color = b.t.gold;
    ui::Text& place = b.label(p.object(), "Race Position", "", {0.0f, 0.0f}, {22.0f, 10.0f}, {200.0f, 56.0f}, 40.0f, true,
                              ui::TextAlign::Left);
    ui::Text& time = b.label(p.object(), "Race Time", "", {1.0f, 0.0f}, {-22.0f, 10.0f}, {180.0f, 56.0f}, 40.0f, true,
                             ui::TextAlign::Right);
    // These lines change during the race, and wrapping would push a longer one out of its box.
    // Place and time are aligned to opposite edges, so both grow towards the middle.
    for (ui::Text* t : {&ring, &place, &time}) t->wrap = false;
    race.RingText = &ring;
    race.PlaceText = &place;
    race.TimeText = &time;
    return p.object();
}

// FINISH with the time and the place, on a canvas of its own above the HUD:
// the landing sequence switches the HUD's canvas off.
SceneObject& buildFinishMoment(const Builder& b, eng::Scene& scene, play::RaceHud& race) {
    // Order 11 puts it over the HUD's canvas, which uses 10. It has to stay higher than that
    // number if either is changed.
    ui::Canvas& canvas = ui::makeCanvas(scene, "Race Overlay", 11);
    ui::Image& p = b.panel(canvas.object(), "Finish Moment", kCentre, {0.0f, 150.0f}, {900.0f, 330.0f});
    p.color = withAlpha(b.t.panel, 0.86f);
    ui::Image& ribbon = b.panel(p.object(), "Ribbon", kTop, {0.0f, 40.0f}, {760.0f, 150.0f});
    ribbon.color = b.t.success;
    ribbon.gloss = true;
    // The title is fixed and filled in now, while the time and the place start empty and are
    // handed to RaceHud.
    ui::Text& title = b.label(ribbon.object(), "Title", b.text("finish"), kCentre, {0.0f, 0.0f}, {740.0f, 140.0f}, 110.0f, true);
    title.color = b.t.gold;
    title.outlineWidth = 5.0f;
    title.outlineColor = Color{0.1f, 0.08f, 0.02f, 0.9f};
    ui::Text& time = b.label(p.object(), "Finish Time", "", kBottom, {0.0f, 120.0f}, {800.0f, 90.0f}, 76.0f, true);
    ui::Text& place = b.label(p.object(), "Finish Place", "", kBottom, {0.0f, 34.0f}, {800.0f, 70.0f}, 50.0f, true);
    place.color = b.t.gold;
    for (ui::Text* t : {&title, &time, &place}) t->wrap = false;
    race.FinishMoment = &p.object();
    race.FinishTimeText = &time;
    race.FinishPlaceText = &place;
    // Hides the panel but leaves its canvas active, so activating the panel alone is enough to
    // show it. It is not in the start-up list of the entry function and must be hidden here.
    p.object().setActive(false);
    return p.object();
}

// A full-screen element drawn by one of the race's overlay components.
template <class T>
T& overlay(SceneObject& hud, const std::string& name) {
    // The position in the drawing order comes from the moment of the call: an overlay made before
    // the controls lies under them, one made after lies over them.
    return ui::makeStretched(hud, name).object().addComponent<T>();
}

// The try-a-plane offer: tap to reveal the card with the next garage plane,
// watch an ad to fly it, the close button 5 s after the reveal.
play::PlaneDropManager& buildPlaneOffer(const Builder& b, SceneObject& hud, SceneObject& wonPanel) {
    // Two stages in one panel. At first only the ribbon and the tap text show; the card with the
    // picture and the watch button, and the cross, are built now but inactive until the manager
    // reveals them.
    ui::Image& p = b.panel(hud, "Try Plane Offer", kCentre, {0.0f, -60.0f}, {920.0f, 700.0f});
    p.raycastTarget = true;  // the press anywhere on the panel reveals the card
    ui::Image& ribbon = b.panel(p.object(), "Ribbon", kTop, {0.0f, 54.0f}, {800.0f, 132.0f});
    ribbon.color = b.t.secondary;
    ribbon.gloss = true;
    b.label(ribbon.object(), "Title", b.text("tryPlaneTitle"), kCentre, {0.0f, 0.0f}, {780.0f, 120.0f}, 70.0f, true).wrap = false;
    ui::Text& tap = b.label(p.object(), "Tap Text", b.text("tryPlaneTap"), kCentre, {0.0f, -20.0f}, {800.0f, 100.0f}, 64.0f, true);
    tap.color = b.t.gold;
    tap.wrap = false;
    SceneObject& card = b.group(p.object(), "Plane Card");
    // The picture has no sprite yet, and neither has the icon below: which plane is on offer is
    // not known while the HUD is built. The manager receives both images along with the list of
    // planes.
    ui::Image& picture = b.image(card, "Plane Picture", nullptr, Color{1, 1, 1, 1}, kCentre, {0.0f, 20.0f}, {380.0f, 380.0f});
    ui::Button& watch = b.button(card, "Watch Ad Button", b.text("tryPlaneWatch"), kBottom, {0.0f, 50.0f}, {620.0f, 124.0f},
                                 ui::ButtonStyle::Success, 46.0f);
    // Sits left of the button and still inside the panel. The button is 620 of 920 wide, so it
    // begins 150 from the panel's edge, and the icon covers 22 to 126 of that space.
    ui::Image& icon = b.image(watch.object(), "Plane Icon", nullptr, Color{1, 1, 1, 1}, {0.0f, 0.5f}, {-128.0f, 0.0f}, {104.0f, 104.0f});
    ui::Button& cross = b.button(p.object(), "Cross Button", b.text("tryPlaneClose"), kTopRight, {20.0f, 20.0f}, {110.0f, 110.0f},
                                 ui::ButtonStyle::Danger, 56.0f);
    // The manager lives on the panel it controls, and that panel starts inactive. It is therefore
    // opened from outside, by the PlaneOfferButton components on the win panels.
    auto& drop = p.object().addComponent<play::PlaneDropManager>();
    drop.PlaneCard = &card;
    drop.TapText = &tap.object();
    drop.RewardPanel = &p.object();
    drop.WonPanel = &wonPanel;
    drop.CrossButton = &cross;
    drop.PlayerToUnlock = &picture;
    drop.PlayerToUnlock2 = &icon;
    // One entry for each garage plane, in garage order, so an index into Planes is also an index
    // into the garage. Keep it that way: skipping the first plane instead of marking it unlocked
    // would shift all the others by one.
    for (std::size_t i = 0; i < b.lib.garage().size(); ++i) {
        play::PlaneData plane;
        // The lambda takes `i` by reference, which works because picture() either calls it at once
        // or not at all; nothing keeps it.
        plane.PlaneImage = b.picture([&] { return PlaneCardArt::topView(b.lib.garage()[i].look); });
        plane.IsUnlock = i == 0;  // the first plane is free: never on offer
        drop.Planes.push_back(std::move(plane));
    }
    // Only the watch button is wired here. The cross goes to the manager as a button, not as an
    // object.
    watch.onClick.addConfigured(eng::Action(&drop, &play::PlaneDropManager::RewardButton));
    card.setActive(false);
    cross.object().setActive(false);
    p.object().setActive(false);
    return drop;
}

// ---- banner, warning, tutorial ----

eng::Animator& buildCheckPointBanner(const Builder& b, SceneObject& hud) {
    SceneObject& banner = b.group(hud, kCheckPointBannerName);
    // The art is a child of the banner and not the banner itself: the animator and the motion sit
    // on the outer object, so they stay active while the art is switched off.
    ui::Image& art = b.panel(banner, "Art", kCentre, {0.0f, 90.0f}, {860.0f, 150.0f});
    art.color = b.t.gold;
    art.gloss = true;
    ui::Text& text = b.label(art.object(), "Text", b.text("checkPoint"), kCentre, {0.0f, 0.0f}, {640.0f, 130.0f}, 74.0f, true);
    text.color = Color{1, 1, 1, 1};
    text.outlineWidth = 5.0f;
    text.wrap = false;  // one line at every size the pop passes through
    // The banner's motion scales the art's rectangle and its fonts: the text
    // box and the stars take their rectangles as shares of the art's, so they
    // scale with it and the stars stay clear of the letters at every size.
    const auto stretchIn = [](ui::RectLayout& r, Vec2 min, Vec2 max) {
        // With both anchors set and no offset or extra size, the rectangle is exactly the given
        // share of its parent. This replaces the fixed positions and sizes passed when the text
        // and the stars were made.
        r.anchorMin = min;
        r.anchorMax = max;
        r.pivot = kCentre;
        r.anchoredPosition = {0.0f, 0.0f};
        r.sizeDelta = {0.0f, 0.0f};
    };
    stretchIn(*text.layout(), {0.16f, 0.0f}, {0.84f, 1.0f});
    for (float side : {-1.0f, 1.0f}) {
        ui::Image& star = b.image(art.object(), side < 0 ? "Star L" : "Star R", b.picture(ContentArt::star), Color{1, 1, 1, 1}, kCentre,
                                  {0.0f, 0.0f}, {96.0f, 96.0f});
        // The shares are chosen for the 860 x 150 art: 0.112 of the width is about 96 units and
        // 0.64 of the height is 96, so each star's box is square. The text begins at 0.16, about
        // 20 units after the star ends at 0.137. The right star mirrors the left: 1 - 0.137 =
        // 0.863 and 1 - 0.025 = 0.975.
        if (side < 0) stretchIn(*star.layout(), {0.025f, 0.18f}, {0.137f, 0.82f});
        else stretchIn(*star.layout(), {0.863f, 0.18f}, {0.975f, 0.82f});
    }
    auto& motion = banner.addComponent<play::UiMotion>();
    motion.target = art.layout();
    auto& animator = banner.addComponent<eng::Animator>();
    animator.setController(b.lib.controller("check-point-banner"));
    // Starts with no width or height and with its art off, so nothing shows until the banner is
    // played. The depth scale stays at 1.
    banner.placement().setLocalScale({0.0f, 0.0f, 1.0f});
    art.object().setActive(false);
    return animator;
}

// A wide bar over the middle of the screen. The handle switches the returned object; as a plain
// panel the bar does not catch presses meant for a control below it.
SceneObject& buildBoundaryWarning(const Builder& b, SceneObject& hud) {
    ui::Image& p = b.panel(hud, "Boundary Warning", kCentre, {0.0f, -60.0f}, {1040.0f, 140.0f});
    p.color = withAlpha(b.t.danger, 0.95f);
    p.gloss = true;
    b.label(p.object(), "Text", b.text("boundaryWarning"), kCentre, {0.0f, 0.0f}, {1000.0f, 120.0f}, 62.0f, true);
    return p.object();
}

// Builds one object per tutorial page, all stacked in the same place under one overlay, which
// carries the animator and the list of pages. Each page has its own card, an optional button and
// an optional pointer, so changing the page means switching whole objects and not rewriting texts.
SceneObject& buildTutorial(const Builder& b, SceneObject& hud, play::HUDHandle& handle) {
    const std::vector<TutorialPageText>& pages = b.lib.tutorialPages();
    SceneObject& overlay = b.group(hud, kTutorialName);
    auto& animator = overlay.addComponent<eng::Animator>();
    animator.setController(b.lib.controller("tutorial"));
    auto& shower = overlay.addComponent<play::TutorialPages>();
    const auto chevron = b.picture(ContentArt::chevron);
    for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
        const TutorialPageText& page = pages[static_cast<std::size_t>(i)];
        // The object's name comes from TutorialPages::stateName, the same function that names the
        // state of that page. Choosing a name by hand here could break the link between the two.
        SceneObject& pageObject = b.group(overlay, play::TutorialPages::stateName(i));
        // Below every top instrument and readout, and narrow enough that at the
        // top of its pop it still clears the joystick and the nitro beside it.
        ui::Image& card = b.panel(pageObject, "Card", kTop, {0.0f, kRaceInfoTop - kRaceInfoHeight - 20.0f}, {860.0f, 176.0f});
        ui::Image& badge = b.image(card.object(), "Step", nullptr, b.t.secondary, {0.0f, 0.5f}, {26.0f, 0.0f}, {104.0f, 104.0f});
        badge.cornerRadius = 52.0f;
        badge.preserveAspect = false;
        badge.outlineWidth = 4.0f;
        badge.outlineColor = Color{1, 1, 1, 0.95f};
        // The number shown stops at 7: page index 6 shows 7, and any page after it shows 7 again.
        b.label(badge.object(), "Number", std::to_string(std::min(i + 1, 7)), kCentre, {0.0f, 0.0f}, {100.0f, 100.0f}, 56.0f, true);
        // The text starts 150 from the left of the 860 wide card. With a button it ends at 630,
        // just before the button's left edge at 636 (860 - 24 - 200); without one it may run to
        // 830.
        const float textWidth = page.nextButton ? 480.0f : 680.0f;
        ui::Text& text = b.label(card.object(), "Text", page.text, {0.0f, 0.5f}, {150.0f, 0.0f}, {textWidth, 160.0f}, 40.0f, true,
                                 ui::TextAlign::Left);
        text.wrap = true;
        text.object().addComponent<play::KeepLineBreaks>();
        if (page.nextButton) {
            ui::Button& next = b.button(card.object(), kNextButtonName, b.text("next"), {1.0f, 0.5f}, {-24.0f, 0.0f}, {200.0f, 104.0f},
                                        ui::ButtonStyle::Success, 44.0f);
            next.onClick.addConfigured(eng::Action(&handle, &play::HUDHandle::TutorialNextButton));
        }
        // Where the pointer sits above the control a page talks about (its anchor corner's offset).
        const Vec2 arrowAt[] = {{0, 0}, {232.0f, 470.0f}, {-297.0f, 320.0f}, {-107.0f, 640.0f}};
        // 0 means no pointer, so the first entry only fills the place; `pointAt` must not exceed
        // 3, the last entry. Entry 1 is measured from the left corner: the joystick spans 110 to
        // 450, its middle is 280, and a 96 wide pointer centred there starts at 232. Entry 2 is
        // centred over the enter button in the same way (110 + 235 = 345 = 297 + 48), and entry 3
        // over the throttle (80 + 75 = 155 = 107 + 48). Moving one of those controls means working
        // out its entry again.
        if (page.pointAt > 0)
            b.image(pageObject, "Pointer", chevron, b.t.gold, page.pointAt == 1 ? kBottomLeft : kBottomRight, arrowAt[page.pointAt],
                    {96.0f, 64.0f});
        auto& motion = pageObject.addComponent<play::UiMotion>();
        motion.target = card.layout();
        // Only the first page starts active. The overlay around it is hidden at start-up, so even
        // that page shows only once the tutorial is switched on.
        pageObject.setActive(i == 0);
        shower.pages.emplace_back(&pageObject);
    }
    return overlay;
}

// ---- panels ----

SceneObject& buildPausePanel(const Builder& b, SceneObject& hud, play::HUDHandle& handle) {
    // The returned object is this full-screen one, not the box inside it. The buttons are
    // therefore two levels down, which matters to code that looks them up by name.
    SceneObject& pause = b.group(hud, "Pause Panel");
    pause.addComponent<ui::Image>().color = Color{0.0f, 0.02f, 0.08f, 0.55f};  // dims the game and takes its touches
    ui::Image& p = b.panel(pause, "Panel", kCentre, {0.0f, 0.0f}, {760.0f, 600.0f});
    b.label(p.object(), "Title", b.text("paused"), kTop, {0.0f, -50.0f}, {700.0f, 110.0f}, b.t.titleSize, true);
    ui::Button& resume = b.button(p.object(), kResumeButtonName, b.text("resume"), kBottom, {0.0f, 210.0f}, {420.0f, 136.0f},
                                  ui::ButtonStyle::Success, 56.0f);
    resume.onClick.addConfigured(eng::Action(&handle, &play::HUDHandle::Resume));
    // Shows the same key text as the pause button, moved from under the button to its right end
    // and aligned left.
    ui::Text& resumeKey = b.keyHint(resume.object(), "pauseKey");
    resumeKey.layout()->place({1.0f, 0.5f}, {16.0f, 0.0f}, {90.0f, 40.0f});
    resumeKey.alignment = ui::TextAlign::Left;
    // The way out from anywhere in a run, a plane stuck against a hill included.
    ui::Button& restart = b.button(p.object(), kPauseRestartButtonName, b.text("restart"), kBottom, {-170.0f, 56.0f}, {310.0f, 120.0f},
                                   ui::ButtonStyle::Primary, 46.0f);
    // Goes straight to Restart, unlike the loss panel's retry, which has a second listener before
    // it.
    restart.onClick.addConfigured(eng::Action(&handle, &play::HUDHandle::Restart));
    ui::Button& menu = b.button(p.object(), kPauseMenuButtonName, b.text("menu"), kBottom, {170.0f, 56.0f}, {310.0f, 120.0f},
                                ui::ButtonStyle::Secondary, 46.0f);
    // A plane on trial stays on trial.
    menu.onClick.addConfigured(menuAction(handle, false));
    return pause;
}

// The common frame of the victory, won and failed panels; callers add the contents. `titleColor`
// paints the ribbon behind the title and leaves the letters as the label made them. Ribbon and
// title scale with the panel: at a width of 1000 they are 860 and 840. `y` moves the whole panel
// from the centre of the screen.
SceneObject& buildResultPanel(const Builder& b, SceneObject& hud, const std::string& name, const std::string& title, Color titleColor,
                              Vec2 size, float y = 0.0f) {
    ui::Image& p = b.panel(hud, name, kCentre, {0.0f, y}, size);
    ui::Image& ribbon = b.panel(p.object(), "Ribbon", kTop, {0.0f, 54.0f}, {size.x * 0.86f, 132.0f});
    ribbon.color = titleColor;
    ribbon.gloss = true;
    b.label(ribbon.object(), "Title", title, kCentre, {0.0f, 0.0f}, {size.x * 0.84f, 120.0f}, 76.0f, true);
    return p.object();
}

}  // namespace

// Builds the HUD on a new canvas and returns its handle. The order of the calls is the drawing
// order, and it also follows who needs whom: the standings before the parts that read them, the
// won panel before the plane offer, and every panel before the lists at the end. The level
// supplies only the title and the subtitle of the opening screen.
play::HUDHandle& buildTestCourseHud(eng::Scene& scene, const ui::UiTheme& theme, const ContentLibrary& library,
                                    const LevelData& level) {
    // Whether to paint pictures is settled once, from the scene, and then holds for every helper
    // call.
    const Builder b{theme, library, LandscapeParts::drawn(scene)};
    ui::Canvas& canvas = ui::makeCanvas(scene, kHudName, 10);
    SceneObject& hud = canvas.object();
    // Made before any button, because most listeners below are bound to this object. Its fields
    // stay unset until the block near the end, so nothing may use them while the HUD is being
    // built.
    auto& handle = hud.addComponent<play::HUDHandle>();
    auto& info = hud.addComponent<flight::PlaneInfoHud>();
    auto& winSwitch = hud.addComponent<play::WinPanelContent>();

    // Drawn first, so every control drawn after it takes its own presses.
    SceneObject& lookArea = buildLookArea(b, hud);

    // The race: standings first, so everything reading them this late tick sees this frame's.
    const RaceHudData& style = library.raceHud();
    auto& standings = hud.addComponent<play::RaceStandings>();
    auto& race = hud.addComponent<play::RaceHud>();
    race.standings = &standings;
    // Matched by position, and all of them are texts: two swapped entries would still compile and
    // only show up as wrong words on the screen.
    race.texts = {b.text("ring"), b.text("ringFinish"), b.text("place"), b.text("time"), b.text("placeOf"), b.text("resultPlace"),
                  b.text("resultTime")};
    // Also filled by position, so the order must follow the fields of the ring look: two colours,
    // then the scale, the pulse, its speed and the glow.
    race.ringLook = {style.ring.nextColor, style.ring.restColor, style.ring.nextScale, style.ring.pulse, style.ring.pulseSpeed,
                     style.ring.glow};
    race.finishDelay = style.finish.delay;
    race.finishDuration = style.finish.duration;
    // Drawn under the controls: the streaks and the markers.
    auto& speed = overlay<play::SpeedSense>(hud, "Speed Lines");
    speed.fovFromSpeed = style.speed.fovFromSpeed;
    speed.fovFullSpeed = style.speed.fovFullSpeed;
    speed.fovExtra = style.speed.fovExtra;
    speed.linesFromSpeed = style.speed.linesFromSpeed;
    speed.linesFullSpeed = style.speed.linesFullSpeed;
    speed.lineCount = style.speed.lineCount;
    speed.lineAlpha = style.speed.lineAlpha;
    auto& rivals = overlay<play::RivalMarkers>(hud, "Rival Markers");
    // The markers and the ring arrow read the same standings component as the race readouts, so
    // they cannot disagree about the state of the race.
    rivals.standings = &standings;
    rivals.nearDistance = style.rivals.nearDistance;
    rivals.farDistance = style.rivals.farDistance;
    rivals.size = style.rivals.size;
    rivals.color = style.rivals.color;
    auto& planeMarker = overlay<play::PlaneMarker>(hud, "Plane Marker");
    planeMarker.height = style.planeMarker.height;
    planeMarker.size = style.planeMarker.size;
    planeMarker.bob = style.planeMarker.bob;
    planeMarker.color = style.planeMarker.color;
    {
        ui::Text& caption = b.label(planeMarker.object(), "Caption", b.text("yourPlane"), kBottomLeft, {0.0f, 0.0f}, {420.0f, 60.0f}, 40.0f, true);
        // Labels hang by their anchor, here the lower left corner. With the pivot in the centre, a
        // position given to the caption means the middle of its text, still measured from that
        // corner of the screen.
        caption.layout()->pivot = kCentre;
        caption.color = style.planeMarker.color;
        caption.outlineWidth = 4.0f;
        caption.outlineColor = Color{0.05f, 0.05f, 0.1f, 0.9f};
        caption.wrap = false;
        // The caption has a switch of its own besides that of the marker around it, so it stays
        // hidden even when the marker is activated, until it is switched on itself.
        caption.object().setActive(false);
        planeMarker.caption = &caption;
    }
    SceneObject& raceInfo = buildRaceInfo(b, hud, race);

    // Both sticks have the same place and size, and only one may be visible at a time. That holds
    // because the first is listed in CharacterUI and the second in PlaneUI further down.
    ui::Joystick& walk = ui::makeJoystick(hud, kWalkJoystickName, theme, kBottomLeft, {110.0f, 100.0f}, 340.0f);
    ui::Joystick& fly = ui::makeJoystick(hud, kFlightJoystickName, theme, kBottomLeft, {110.0f, 100.0f}, 340.0f);
    fly.knobAccent = theme.primary;
    fly.object().addComponent<flight::HandleTiltMovement>();
    SceneObject& throttle = buildThrottle(b, hud);
    SceneObject& brake = buildBrake(b, hud);
    SceneObject& instruments = buildInstruments(b, hud, info);
    SceneObject& nitro = buildNitro(b, hud);
    // Leaves room for the pause button to its right: that one covers 36 to 156 units from the
    // screen's edge and this one starts at 180.
    ui::Button& camera = b.button(hud, kCameraButtonName, b.text("camera"), kTopRight, {-180.0f, kTopRow}, {120.0f, 120.0f},
                                  ui::ButtonStyle::Secondary, 38.0f);
    camera.onClick.addConfigured(eng::Action(&handle, &play::HUDHandle::CameraModeChange));
    b.keyHint(camera.object(), "cameraKey");
    // Over the controls, so a control at the edge never hides it (it takes no presses).
    auto& arrow = overlay<play::EdgeArrow>(hud, "Ring Arrow");
    // Uses the same standings as the race readouts. The margins come from the style data and not
    // from the sizes of the controls, so they need a look when the controls move.
    arrow.standings = &standings;
    arrow.margin = style.edgeArrow.margin;
    arrow.topMargin = style.edgeArrow.topMargin;
    arrow.size = style.edgeArrow.size;
    arrow.color = style.edgeArrow.color;

    ui::Button& enter = b.button(hud, kEnterPlaneButtonName, b.text("enterPlane"), kBottomRight, {-110.0f, 150.0f}, {470.0f, 150.0f},
                                 ui::ButtonStyle::Success, 54.0f);
    b.keyHint(enter.object(), "enterKey");
    // Hidden on its own and listed in neither CharacterUI nor PlaneUI: the handle gets it as a
    // separate object, so showing the controls on foot does not bring it up.
    enter.object().setActive(false);

    ui::Button& pauseButton = b.button(hud, kPauseButtonName, b.text("pause"), kTopRight, {-36.0f, kTopRow}, {120.0f, 120.0f},
                                       ui::ButtonStyle::Secondary, 52.0f);
    pauseButton.onClick.addConfigured(eng::Action(&handle, &play::HUDHandle::Pause));
    b.keyHint(pauseButton.object(), "pauseKey");

    // The card shares the middle band with the banner and the warning: they
    // come and go in a moment and say more, so they draw over it.
    SceneObject& tutorial = buildTutorial(b, hud, handle);
    eng::Animator& banner = buildCheckPointBanner(b, hud);
    SceneObject& warning = buildBoundaryWarning(b, hud);
    SceneObject& pausePanel = buildPausePanel(b, hud, handle);

    // The two win panels and the rewards they share, then the loss panel. The
    // win panels sit a little low, so their title ribbon clears the top banner.
    SceneObject& victory = buildResultPanel(b, hud, "Victory Panel", b.text("victoryTitle"), theme.success, {1000.0f, 700.0f}, -60.0f);
    SceneObject& won = buildResultPanel(b, hud, "Won Panel", b.text("wonTitle"), theme.secondary, {1000.0f, 700.0f}, -60.0f);
    ui::Button& tryPlane = b.button(won, "Try Plane Button", b.text("tryPlane"), kCentre, {235.0f, -115.0f}, {450.0f, 130.0f},
                                    ui::ButtonStyle::Secondary, 42.0f);
    // Beside the double-coin button (the rewards' row at y -175 is -115 on the panel, which sits 60 low).
    ui::Button& tryNewPlane = b.button(victory, "Try Plane Button", b.text("tryPlane"), kCentre, {235.0f, -115.0f}, {450.0f, 130.0f},
                                       ui::ButtonStyle::Secondary, 42.0f);
    // Built after both win panels, so it covers them when it opens, and it needs the won panel as
    // an argument.
    play::PlaneDropManager& planeOffer = buildPlaneOffer(b, hud, won);
    // Both buttons open the same offer. Each opener also stores the panel it belongs to, which is
    // how the one offer can tell where it was opened from.
    for (const auto& [button, panel] : {std::pair{&tryPlane, &won}, std::pair{&tryNewPlane, &victory}}) {
        auto& opener = button->object().addComponent<play::PlaneOfferButton>();
        opener.offer = &planeOffer;
        opener.panel = panel;
        button->onClick.addConfigured(eng::Action(&opener, &play::PlaneOfferButton::Open));
    }
    // The rewards are a sibling of the two win panels and not a child of either, so one set serves
    // both. Made after them, it is drawn on top, and its positions count from the centre of the
    // screen, not from the panel, which sits 60 lower.
    SceneObject& rewards = b.group(hud, "Win Rewards");
    const struct {
        Vec2 at;
        float size;
    } starSlots[] = {{{-200.0f, 120.0f}, 170.0f}, {{0.0f, 150.0f}, 210.0f}, {{200.0f, 120.0f}, 170.0f}};
    // Painted once and shared by the six images below, three dark slots and three gold stars.
    const auto starSprite = b.picture(ContentArt::star);
    for (int i = 0; i < 3; ++i)
        b.image(rewards, "Star Slot " + std::to_string(i + 1), starSprite, Color{0.02f, 0.05f, 0.14f, 0.55f}, kCentre, starSlots[i].at,
                {starSlots[i].size, starSlots[i].size});
    std::vector<SceneObject*> stars;
    // The gold stars lie exactly over the dark slots and start hidden. The slots stay visible, so
    // a star that was not won shows as a dark shape instead of a gap.
    for (int i = 0; i < 3; ++i) {
        ui::Image& star = b.image(rewards, "Star " + std::to_string(i + 1), starSprite, theme.gold, kCentre, starSlots[i].at,
                                  {starSlots[i].size, starSlots[i].size});
        star.object().setActive(false);
        stars.push_back(&star.object());
    }
    b.image(rewards, "Coin", b.picture(ContentArt::coin), theme.gold, kCentre, {-110.0f, -45.0f}, {96.0f, 96.0f});
    ui::Text& coins = b.label(rewards, "Win Coins", "0", kCentre, {60.0f, -45.0f}, {220.0f, 110.0f}, 84.0f, true, ui::TextAlign::Left);
    coins.color = theme.gold;
    coins.wrap = false;
    // Place and time either side of the coins.
    ui::Text& winPlace = b.label(rewards, "Result Place", "", kCentre, {-330.0f, -45.0f}, {300.0f, 70.0f}, 44.0f, true);
    ui::Text& winTime = b.label(rewards, "Result Time", "", kCentre, {340.0f, -45.0f}, {300.0f, 70.0f}, 44.0f, true);
    // Spans -460 to -10, while the try-a-plane button covers 10 to 460: a gap of 20 in the middle
    // and 40 to either side of the 1000 wide panel.
    ui::Button& doubleCoin = b.button(rewards, "Double Coin Button", b.text("doubleCoins"), kCentre, {-235.0f, -175.0f}, {450.0f, 130.0f},
                                      ui::ButtonStyle::Success, 48.0f);
    ui::Image& adTag = b.image(doubleCoin.object(), "Ad Tag", nullptr, theme.gold, {1.0f, 1.0f}, {18.0f, 22.0f}, {84.0f, 52.0f});
    adTag.cornerRadius = 16.0f;
    adTag.preserveAspect = false;
    b.label(adTag.object(), "Text", b.text("adTag"), kCentre, {0.0f, 0.0f}, {80.0f, 50.0f}, 32.0f, true);
    // The bottom row reaches down to -325 - 58 = -383. The win panels end at -60 - 350 = -410, so
    // 27 units remain below the buttons, as much as between this row and the one above.
    ui::Button& winRetry = b.button(rewards, kRetryButtonName, b.text("retry"), kCentre, {-320.0f, -325.0f}, {290.0f, 116.0f},
                                    ui::ButtonStyle::Primary, 48.0f);
    // A retry after a win only restarts; the nitro offer is tied to the retry of the loss panel.
    winRetry.onClick.addConfigured(eng::Action(&handle, &play::HUDHandle::Restart));
    ui::Button& winMenu = b.button(rewards, kMenuButtonName, b.text("menu"), kCentre, {0.0f, -325.0f}, {290.0f, 116.0f},
                                   ui::ButtonStyle::Secondary, 48.0f);
    ui::Button& next = b.button(rewards, kNextLevelButtonName, b.text("nextLevel"), kCentre, {320.0f, -325.0f}, {290.0f, 116.0f},
                                ui::ButtonStyle::Success, 48.0f);
    auto& nextLevel = next.object().addComponent<play::NextLevelButton>();
    // Copies scene and level of each entry in the library's order, so the button does not need the
    // library afterwards.
    for (const LevelSelectionRecord& r : library.levelSelection()) nextLevel.levels.push_back({r.scene, r.level});
    next.onClick.addConfigured(eng::Action(&nextLevel, &play::NextLevelButton::Next));
    // True asks for the level selection, as on the loss panel; the pause panel passes false.
    winMenu.onClick.addConfigured(menuAction(handle, true));
    // The switch gets both panels and the one set of rewards they share.
    winSwitch.panels = {&victory, &won};
    winSwitch.content = &rewards;

    SceneObject& failed = buildResultPanel(b, hud, "Failed Panel", b.text("failedTitle"), theme.danger, {920.0f, 560.0f});
    b.label(failed, "Message", b.text("failedMessage"), kCentre, {0.0f, 60.0f},
            {780.0f, 160.0f}, 46.0f, true).wrap = true;
    ui::Text& lossPlace = b.label(failed, "Result Place", "", kCentre, {-200.0f, -70.0f}, {340.0f, 60.0f}, 44.0f, true);
    ui::Text& lossTime = b.label(failed, "Result Time", "", kCentre, {200.0f, -70.0f}, {340.0f, 60.0f}, 44.0f, true);
    for (ui::Text* t : {&winPlace, &winTime, &lossPlace, &lossTime}) t->wrap = false;
    // RaceHud fills lists here, not single labels: the result is written for the win and the loss
    // panel alike, whichever of them is shown.
    race.ResultPlaceTexts = {&winPlace, &lossPlace};
    race.ResultTimeTexts = {&winTime, &lossTime};
    // Retry raises the nitro offer for the next run, then reloads.
    ui::Button& retry = b.button(failed, kRetryButtonName, b.text("retry"), kBottom, {-200.0f, 56.0f}, {340.0f, 124.0f},
                                 ui::ButtonStyle::Success, 50.0f);
    retry.onClick.addConfigured(eng::Action(&handle, &play::HUDHandle::LevelFailRestart));
    // Listeners are added in the order in which they should run. Restart comes second because the
    // offer has to be raised before the scene is loaded again.
    retry.onClick.addConfigured(eng::Action(&handle, &play::HUDHandle::Restart));
    ui::Button& lossMenu = b.button(failed, kMenuButtonName, b.text("menu"), kBottom, {200.0f, 56.0f}, {340.0f, 124.0f},
                                    ui::ButtonStyle::Secondary, 50.0f);
    lossMenu.onClick.addConfigured(menuAction(handle, true));

    // Two buttons without listeners of their own: both go to the handle as buttons further down,
    // together with this panel.
    ui::Image& offer = b.panel(hud, kNitroOfferName, kCentre, {0.0f, 0.0f}, {920.0f, 600.0f});
    ui::Image& nitroRibbon = b.panel(offer.object(), "Ribbon", kTop, {0.0f, 54.0f}, {780.0f, 132.0f});
    nitroRibbon.color = theme.primary;
    nitroRibbon.gloss = true;
    b.label(nitroRibbon.object(), "Title", b.text("nitroTitle"), kCentre, {0.0f, 0.0f}, {760.0f, 120.0f}, 76.0f, true);
    b.label(offer.object(), "Message", b.text("nitroMessage"), kCentre, {0.0f, 30.0f},
            {800.0f, 200.0f}, 46.0f, true).wrap = true;
    ui::Button& watch = b.button(offer.object(), "Watch Ad Button", b.text("watchAd"), kBottom, {-200.0f, 60.0f}, {360.0f, 130.0f},
                                 ui::ButtonStyle::Success, 50.0f);
    ui::Button& noThanks = b.button(offer.object(), "No Thanks Button", b.text("noThanks"), kBottom, {200.0f, 60.0f}, {360.0f, 130.0f},
                                    ui::ButtonStyle::Danger, 50.0f);

    // Last, so it is on top of everything while it waits for the tap.
    ui::Button& tap = b.button(hud, kTapButtonName, b.text("tapToContinue"), kCentre, {0.0f, -190.0f}, {860.0f, 190.0f},
                               ui::ButtonStyle::Primary, 68.0f);
    b.keyHint(tap.object(), "tapKey", -34.0f);
    // A child of the tap button, so the title disappears with it on the first tap. The button's
    // top edge is at -190 + 95 = -95; 520 above that puts the plate between 125 and 425 over the
    // centre of the screen.
    ui::Image& titlePlate = b.panel(tap.object(), "Title Plate", kTop, {0.0f, 520.0f}, {1280.0f, 300.0f});
    titlePlate.color = withAlpha(theme.panel, 0.8f);
    b.label(titlePlate.object(), "Title", level.hud.title, kTop, {0.0f, -24.0f}, {1200.0f, 150.0f}, 118.0f, true).color = theme.gold;
    b.label(titlePlate.object(), "Subtitle", level.hud.subtitle,
            kBottom, {0.0f, 28.0f}, {1180.0f, 120.0f}, 44.0f, true)
        .wrap = true;

    // Start-up state: only what the level controller shows is visible.
    for (SceneObject* o : {&lookArea, &walk.object(), &fly.object(), &throttle, &brake, &instruments, &pauseButton.object(),
                           &pausePanel, &victory, &won, &rewards, &failed, &offer.object(), &tap.object(), &tutorial, &nitro, &camera.object(),
                           &raceInfo, &speed.object(), &rivals.object(), &arrow.object(), &planeMarker.object()})
        o->setActive(false);

    // From here on the parts are only connected, not made. Some fields take a button and others
    // just its object, and these are plain assignments: a field left out would go unnoticed by the
    // compiler.
    handle.TapToContinue = &tap;
    handle.DoubleCoin = &doubleCoin;
    handle.EnterPlaneButton = &enter.object();
    handle.VictoryPanel = &victory;
    handle.WonPanel = &won;
    handle.FailedPanel = &failed;
    handle.PausePanel = &pausePanel;
    handle.TutorialObject = &tutorial;
    handle.StickObject = &walk.object();
    handle.BoundaryWarning = &warning;
    handle.WinCoinText = &coins;
    // What belongs to walking and what to flying. The pause button and the race readouts are in
    // both lists, so when one list is switched off and the other on, the one switched on has to
    // come last or these two would vanish.
    handle.CharacterUI = {&lookArea, &walk.object(), &pauseButton.object(), &raceInfo, &planeMarker.object()};
    handle.PlaneUI = {&fly.object(), &throttle, &brake, &instruments, &nitro, &camera.object(), &pauseButton.object(),
                      &raceInfo, &speed.object(), &rivals.object(), &arrow.object()};
    handle.CheckPoint = &banner;
    // The loop above always adds three stars, so the three indexes are valid.
    handle.Stars = {stars[0], stars[1], stars[2]};
    handle.planeTryButton = &tryPlane.object();
    handle.NitoPanel = &offer.object();
    handle.NitroPanelbutton = &watch;
    handle.NitroPanelNoThanksbutton = &noThanks;

    // Built this late because nothing before it needs the panel; the tutorial's list below does.
    SceneObject& finishMoment = buildFinishMoment(b, scene, race);
    auto& keys = hud.addComponent<play::HudKeys>();
    keys.PauseButton = &pauseButton.object();
    // buildPausePanel returns the full-screen object, so the search goes through its "Panel" child
    // first. The names of the buttons are shared constants, which keeps these lookups in step with
    // the code that creates them. A missing panel leaves ResumeButton as it was.
    if (SceneObject* panel = pausePanel.findChild("Panel")) keys.ResumeButton = panel->findChild(kResumeButtonName);
    keys.CameraButton = &camera.object();
    keys.NitroButton = nitro.findChild(kNitroButtonName);
    keys.NitroAdButton = nitro.findChild(kNitroAdButtonName);
    // Set here and not in buildTutorial, because these panels did not exist yet when the tutorial
    // was made. A new panel that can lie over the tutorial card belongs in this list as well.
    if (auto* pages = tutorial.getComponent<play::TutorialPages>())
        pages->coveredBy = {&pausePanel, &finishMoment, &victory, &won, &failed, &planeOffer.object()};
    return handle;
}

}  // namespace content::game
