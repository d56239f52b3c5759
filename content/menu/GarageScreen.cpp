/*
 * Builds the garage panel and the 3D stage it looks at. Each plane of the library becomes a hidden
 * model with its own material, plus a Car record in the PlayerSelection component that ties the
 * model to its price, ad count and bar values. A camera aimed at the stage feeds the picture
 * inside the panel. The widgets are handed to that component, while the coin counter and the
 * buttons that lead to more coins are registered with the main menu.
 */
#include "content/menu/GarageScreen.h"

#include "content/ContentLibrary.h"
#include "content/game/ContentArt.h"
#include "content/menu/MenuSceneBuilder.h"
#include "content/menu/MenuWidgets.h"
#include "content/game/PlaneModels.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/ViewImage.h"
#include "content/game/PlaneTemplates.h"
#include "flight/Rotate.h"
#include "meta/MainMenu.h"
#include "meta/PlayerSelection.h"

namespace content {

namespace ui = eng::ui;
using eng::SceneObject;

namespace {

// Where the planes are shown: far below the menu's (empty) world, seen only
// by the garage camera, whose short far clip keeps anything else out.
const eng::Vec3 kStage{0.0f, -2000.0f, 0.0f};

// One plane's display model on the turntable, painted through its own
// material (white keeps the plane's colours; the paint offer turns it black).
SceneObject& planeModel(SceneObject& stage, int index, const PlaneData& plane, float turnSpeed,
                        const std::shared_ptr<eng::Material>& paint) {
    // Body, propellers and the turning component hang on one object, so the plane is shown, hidden
    // and turned as a whole. Body and propellers share the paint material, so one colour change
    // repaints both.
    SceneObject& model = stage.createChild("Plane Model " + std::to_string(index));
    model.addComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(game::PlaneModels::body(plane.look)), paint);
    game::addPropellers(model, game::PlaneModels::propellerMounts(plane.look),
                        std::make_shared<eng::Mesh>(game::PlaneModels::propeller()), paint, 240.0f);
    auto& turn = model.addComponent<flight::Rotate>();
    turn.rotationAxis = flight::RotationAxis::y;
    turn.speed = turnSpeed;
    // No model gets a position of its own on the stage, so two shown together would overlap; each
    // therefore starts hidden.
    model.setActive(false);
    return model;
}

// Both view points are offsets from the stage, so the stage cancels out of the direction: with
// cameraAt (0, 2, -8) and lookAt (0, 1, 0) the camera looks along (0, -1, 8). The two points must
// differ, or there is no direction to look in.
eng::Camera& garageCamera(eng::Scene& scene, const GarageViewData& view) {
    SceneObject& o = scene.createObject("Garage Camera");
    const eng::Vec3 at = kStage + view.cameraAt;
    o.placement().setPositionAndRotation(at, eng::lookRotation(kStage + view.lookAt - at));
    auto& camera = o.addComponent<eng::Camera>();
    camera.setFieldOfView(view.fieldOfView);
    camera.setClipPlanes(0.1f, 60.0f);
    return camera;
}

// Makes a slider used purely as a gauge, hence no handle and no input, with its caption above it.
// Size, anchor and font come from the shared garage.bars rectangle, the position from the caller.
// For a bar 40 high the caption is raised by 38 and is 32 high.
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
    // The plane in 3D, over the card and under its name.
    auto& picture = ui::makeStretched(view.object(), "Plane Picture", 8.0f).object().addComponent<ui::ViewImage>();
    picture.camera = &garageCamera(w.scene, w.data.garageView);
    garage.specifiction.Name = &w.label(view.object(), kPlaneNameName, "", "garage.name");

    SceneObject& stage = w.scene.createObject("Garage Stage");
    stage.placement().setPosition(kStage);
    const std::vector<PlaneData>& planes = w.library.garage();
    for (std::size_t i = 0; i < planes.size(); ++i) {
        const PlaneData& p = planes[i];
        meta::Car car;
        car.Name = p.look.name;
        // One material per plane, made inside the loop: with a shared one, painting a plane would
        // repaint them all. The model and the Car hold the same material, so a change made through
        // the Car shows on the stage.
        const std::shared_ptr<eng::Material> paint = eng::Material::make(eng::Color{1, 1, 1, 1});
        car.carObject = &planeModel(stage, int(i), p, w.data.garageView.turnSpeed, paint);
        car.price = p.price;
        car.AdsCountToUnlock = p.adsToUnlock;
        car.TopSpeed = p.barTopSpeed;
        car.Acceleration = p.barAcceleration;
        car.Handling = p.barHandling;
        car.PlaneMaterial = {paint};
        // Cars are added in the library's order, so an index into cars is also the plane's index
        // in garage() and the number in its model's name.
        garage.cars.push_back(std::move(car));
    }

    garage.prev = &w.button(panel, kPrevPlaneButtonName, w.text("prev"), "garage.prev", ui::ButtonStyle::Secondary);
    garage.next = &w.button(panel, kNextPlaneButtonName, w.text("next"), "garage.next", ui::ButtonStyle::Secondary);

    const eng::Vec2 barAt = w.data.rect("garage.bars").at;
    // Bars stand two bar heights apart to leave room for the captions: at 40 high they lie at y, y
    // - 80 and y - 160.
    const float step = w.data.rect("garage.bars").size.y * 2.0f;
    garage.specifiction.TopSpeed = &bar(w, panel, kTopSpeedBarName, w.text("topSpeed"), barAt);
    garage.specifiction.Acceleration = &bar(w, panel, kAccelerationBarName, w.text("acceleration"), {barAt.x, barAt.y - step});
    garage.specifiction.Handling = &bar(w, panel, kHandlingBarName, w.text("handling"), {barAt.x, barAt.y - 2.0f * step});

    ui::Image& price = w.panel(panel, kPriceName, "garage.price");
    price.color = w.data.color("header");
    // A corner radius of half the height rounds the ends fully, which makes the box a pill.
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
    // Made without a text because it carries two lines of its own: a fixed caption in the upper
    // half and, in the lower, the counter that the component receives as AdsCounterText.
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
    // Paint gets its action here; the arrows, buy, select and back are only handed to the
    // component.
    paint.onClick.addConfigured(eng::Action(&garage, &meta::PlayerSelection::VideoReward_ChangeColor));
    garage.PlanePaintText = &w.label(panel, "Paint Text", "", "garage.paintText", false);

    garage.Back = &w.button(panel, kGarageBackButtonName, w.text("back"), "garage.back", ui::ButtonStyle::Secondary);
    const MenuWidgets::CoinHeader header = w.coinHeader(panel, "Garage");
    // Adds this panel's counter to the ones the menu already has. The entry goes in through
    // TotalCoins, so that list must exist before this runs.
    menu.TotalCoins->emplace_back(header.coins);
    menu.PlusCoins.emplace_back(header.plus);

    SceneObject& notEnough = w.popup(panel, kNotEnoughCoinsPanelName, w.text("notEnoughTitle"));
    SceneObject& notEnoughPanel = MenuWidgets::panelOf(notEnough);
    w.label(notEnoughPanel, "Text", w.text("notEnoughText"), "popup.text", false);
    ui::Button& getCoins = w.button(notEnoughPanel, "Get Coins Button", w.text("getCoins"), "popup.confirm", ui::ButtonStyle::Success);
    getCoins.onClick.addConfigured(MenuWidgets::show(notEnough, false));
    // One click has two roles: the configured action closes this pop-up, and the menu treats the
    // button as one more of its plus buttons.
    menu.PlusCoins.emplace_back(&getCoins);
    w.button(notEnoughPanel, "Not Enough Coins OK Button", w.text("ok"), "popup.dismiss", ui::ButtonStyle::Secondary)
        .onClick.addConfigured(MenuWidgets::show(notEnough, false));
    garage.NotEnoughCoinPanel = &notEnough;
}

}  // namespace content
