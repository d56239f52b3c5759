#include "content/menu/GarageScreen.h"

#include "content/ContentLibrary.h"
#include "content/game/ContentArt.h"
#include "content/menu/MenuSceneBuilder.h"
#include "content/menu/MenuWidgets.h"
#include "engine/render/Material.h"
#include "meta/MainMenu.h"
#include "meta/PlayerSelection.h"

namespace content {

namespace ui = eng::ui;
using eng::SceneObject;

namespace {

ui::Image& part(SceneObject& parent, const std::string& name, eng::Color color, eng::Vec2 at, eng::Vec2 size, float radius) {
    ui::RectLayout& r = ui::makeElement(parent, name, {0.5f, 0.5f}, at, size);
    ui::Image& img = r.object().addComponent<ui::Image>();
    img.color = color;
    img.cornerRadius = radius;
    img.raycastTarget = false;
    return img;
}

// The plane seen from above, drawn in its own colours.
SceneObject& planeCard(SceneObject& view, int index, const PlaneData& plane) {
    SceneObject& card = ui::makeStretched(view, "Plane Model " + std::to_string(index), 40.0f).object();
    const game::PlaneLook& look = plane.look;
    const float span = look.wings == game::WingLayout::Biplane ? 560.0f : 620.0f;
    part(card, "Wing", look.body, {0.0f, 10.0f}, {span, 70.0f}, 30.0f);
    if (look.wings == game::WingLayout::Biplane) part(card, "Upper Wing", look.trim, {0.0f, 40.0f}, {span * 0.9f, 44.0f}, 20.0f);
    part(card, "Tail", look.body, {0.0f, -140.0f}, {220.0f, 44.0f}, 18.0f);
    part(card, "Fuselage", look.trim, {0.0f, -20.0f}, {74.0f, 330.0f}, 36.0f);
    part(card, "Stripe", look.accent, {0.0f, -20.0f}, {26.0f, 300.0f}, 12.0f);
    part(card, "Canopy", eng::Color{0.10f, 0.16f, 0.30f, 1.0f}, {0.0f, 50.0f}, {48.0f, 70.0f}, 22.0f);
    part(card, "Propeller", eng::Color{0.15f, 0.15f, 0.18f, 1.0f}, {0.0f, 150.0f}, {150.0f, 12.0f}, 6.0f);
    card.setActive(false);
    return card;
}

ui::Slider& bar(MenuWidgets& w, SceneObject& panel, const char* name, const std::string& label, eng::Vec2 at) {
    const MenuRect& r = w.data.rect("garage.bars");
    ui::Text& text = ui::makeLabel(panel, std::string(name) + " Label", label, w.theme, r.anchor, {at.x, at.y + r.size.y * 0.95f},
                                   {r.size.x, r.size.y * 0.8f}, r.font > 0.0f ? r.font : w.theme.bodySize, true);
    text.alignment = ui::TextAlign::Left;
    ui::Slider& s = ui::makeSlider(panel, name, w.theme, r.anchor, at, r.size);
    s.interactable = false;
    s.showHandle = false;
    s.fillColor = w.data.color("bar");
    return s;
}

}  // namespace

void GarageScreen::build(MenuWidgets& w, meta::MainMenu& menu, SceneObject& panel) {
    auto& garage = panel.addComponent<meta::PlayerSelection>();
    w.label(panel, "Title", w.text("garageTitle"), "garage.title");

    ui::Image& view = w.panel(panel, kPlaneViewName, "garage.view");
    view.color = w.data.color("card");
    view.raycastTarget = false;
    garage.specifiction.Name = &w.label(view.object(), kPlaneNameName, "", "garage.name");

    const std::vector<PlaneData>& planes = w.library.garage();
    for (std::size_t i = 0; i < planes.size(); ++i) {
        const PlaneData& p = planes[i];
        meta::Car car;
        car.Name = p.look.name;
        car.carObject = &planeCard(view.object(), int(i), p);
        car.price = p.price;
        car.AdsCountToUnlock = p.adsToUnlock;
        car.TopSpeed = p.barTopSpeed;
        car.Acceleration = p.barAcceleration;
        car.Handling = p.barHandling;
        car.PlaneMaterial = {eng::Material::make(eng::Color{1, 1, 1, 1})};
        garage.cars.push_back(std::move(car));
    }

    garage.prev = &w.button(panel, kPrevPlaneButtonName, w.text("prev"), "garage.prev", ui::ButtonStyle::Secondary);
    garage.next = &w.button(panel, kNextPlaneButtonName, w.text("next"), "garage.next", ui::ButtonStyle::Secondary);

    const eng::Vec2 barAt = w.data.rect("garage.bars").at;
    const float step = w.data.rect("garage.bars").size.y * 2.0f;
    garage.specifiction.TopSpeed = &bar(w, panel, kTopSpeedBarName, w.text("topSpeed"), barAt);
    garage.specifiction.Acceleration = &bar(w, panel, kAccelerationBarName, w.text("acceleration"), {barAt.x, barAt.y - step});
    garage.specifiction.Handling = &bar(w, panel, kHandlingBarName, w.text("handling"), {barAt.x, barAt.y - 2.0f * step});

    ui::Image& price = w.panel(panel, kPriceName, "garage.price");
    price.color = w.data.color("header");
    price.cornerRadius = w.data.rect("garage.price").size.y * 0.5f;
    price.raycastTarget = false;
    const eng::Vec2 priceSize = w.data.rect("garage.price").size;
    w.icon(price.object(), "Coin", game::ContentArt::coin(), w.data.color("coins"), {0.5f, 0.5f}, {-priceSize.x * 0.25f, 0.0f},
           {priceSize.y - 16.0f, priceSize.y - 16.0f});
    ui::Text& priceText = ui::makeLabel(price.object(), "Price Text", "", w.theme, {0.5f, 0.5f}, {priceSize.y * 0.5f, 0.0f},
                                        {priceSize.x * 0.6f, priceSize.y}, w.data.rect("garage.price").font, true);
    priceText.color = w.data.color("coins");
    garage.PriceObject = &price.object();
    garage.price = &priceText;

    garage.buy = &w.button(panel, kBuyButtonName, w.text("buy"), "garage.buy", ui::ButtonStyle::Success);
    ui::Button& ads = w.button(panel, kAdsCounterButtonName, "", "garage.adsCounter", ui::ButtonStyle::Secondary);
    const eng::Vec2 adsSize = w.data.rect("garage.adsCounter").size;
    const float adsFont = w.data.rect("garage.adsCounter").font;
    ui::makeLabel(ads.object(), "Label", w.text("adsCounter"), w.theme, {0.5f, 1.0f}, {0.0f, -8.0f}, {adsSize.x - 16.0f, adsSize.y * 0.5f},
                  adsFont, true)
        .wrap = false;
    garage.AdsCounterText = &ui::makeLabel(ads.object(), "Ads Counter Text", "", w.theme, {0.5f, 0.0f}, {0.0f, 8.0f},
                                           {adsSize.x - 16.0f, adsSize.y * 0.45f}, adsFont * 1.2f, true);
    garage.AdsCounterButton = &ads;
    garage.select = &w.button(panel, kSelectButtonName, w.text("select"), "garage.select", ui::ButtonStyle::Success);

    ui::Button& paint = w.button(panel, kPaintButtonName, w.text("paint"), "garage.paint", ui::ButtonStyle::Secondary);
    paint.onClick.addConfigured(eng::Action(&garage, &meta::PlayerSelection::VideoReward_ChangeColor));
    garage.PlanePaintText = &w.label(panel, "Paint Text", "", "garage.paintText", false);

    garage.Back = &w.button(panel, kGarageBackButtonName, w.text("back"), "garage.back", ui::ButtonStyle::Secondary);
    const MenuWidgets::CoinHeader header = w.coinHeader(panel, "Garage");
    menu.TotalCoins->emplace_back(header.coins);
    menu.PlusCoins.emplace_back(header.plus);

    SceneObject& notEnough = w.popup(panel, kNotEnoughCoinsPanelName, w.text("notEnoughTitle"));
    SceneObject& notEnoughPanel = MenuWidgets::panelOf(notEnough);
    w.label(notEnoughPanel, "Text", w.text("notEnoughText"), "popup.text", false);
    ui::Button& getCoins = w.button(notEnoughPanel, "Get Coins Button", w.text("getCoins"), "popup.confirm", ui::ButtonStyle::Success);
    getCoins.onClick.addConfigured(MenuWidgets::show(notEnough, false));
    menu.PlusCoins.emplace_back(&getCoins);
    w.button(notEnoughPanel, "Not Enough Coins OK Button", w.text("ok"), "popup.dismiss", ui::ButtonStyle::Secondary)
        .onClick.addConfigured(MenuWidgets::show(notEnough, false));
    garage.NotEnoughCoinPanel = &notEnough;
}

}  // namespace content
