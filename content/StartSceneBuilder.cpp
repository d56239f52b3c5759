/*
 * Fills the first scene with three separate canvases, for the consent question, the loading screen
 * and the network notice, and then adds the game's services. The helpers wire their parts together
 * by address: the consent buttons call the GameInitializer on their panel, and the loader and the
 * network check are given the panels they control. The loader can also be built alone, from the
 * start scene's data, for a run that begins elsewhere.
 */
#include "content/StartSceneBuilder.h"

#include "content/GameServicesBuilder.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "play/GameInitializer.h"
#include "shared/SceneLoader.h"
#include "services/ads/CheckInternetConnection.h"

namespace content {

namespace {

using eng::Vec2;
namespace ui = eng::ui;

// Returns a copy of the UI system's theme, or a default one when the engine has no UI system, so
// the helpers have sizes and colours to work with either way.
ui::UiTheme themeOf(eng::Scene& scene) {
    if (ui::UiSystem* system = scene.engine().system<ui::UiSystem>()) return system->theme();
    return {};
}

void buildConsent(eng::Scene& scene, const StartSceneData& data, const ui::UiTheme& theme) {
    ui::Canvas& canvas = ui::makeCanvas(scene, "Consent Canvas");
    ui::makeStretched(canvas.object(), "Backdrop").object().addComponent<ui::Image>().color = data.background;
    ui::Image& panel = ui::makePanel(canvas.object(), kConsentPanelName, theme, {0.5f, 0.5f}, {0.0f, 0.0f}, {1300.0f, 760.0f});
    eng::SceneObject& p = panel.object();
    // Added before the buttons, because their actions below hold this component's address.
    auto& initializer = p.addComponent<play::GameInitializer>();
    ui::makeLabel(p, "Title", data.consentTitle, theme, {0.5f, 1.0f}, {0.0f, -50.0f}, {1200.0f, 100.0f}, theme.titleSize, true);
    ui::Text& text = ui::makeLabel(p, "Consent Text", data.consentText, theme, {0.5f, 0.5f}, {0.0f, 40.0f}, {1160.0f, 360.0f},
                                   theme.bodySize);
    text.lineSpacing = 1.15f;
    // Both buttons are anchored to the middle of the panel's bottom edge; the offsets of +220 and
    // -220 put Accept on the right and Decline on the left.
    ui::Button& accept = ui::makeButton(p, kAcceptButtonName, data.accept, theme, {0.5f, 0.0f}, {220.0f, 60.0f},
                                        theme.buttonSize, ui::ButtonStyle::Success);
    accept.onClick.addConfigured(eng::Action(&initializer, &play::GameInitializer::Accept));
    ui::Button& decline = ui::makeButton(p, kDeclineButtonName, data.decline, theme, {0.5f, 0.0f}, {-220.0f, 60.0f},
                                         theme.buttonSize, ui::ButtonStyle::Secondary);
    decline.onClick.addConfigured(eng::Action(&initializer, &play::GameInitializer::Decline));
}

void buildLoader(eng::Scene& scene, const StartSceneData& data, const ui::UiTheme& theme) {
    ui::Canvas& canvas = ui::makeCanvas(scene, kSceneLoaderName, kLoadingSortOrder);
    eng::SceneObject& root = canvas.object();
    // The loader sits on the canvas's object and not on the panel it controls, so hiding the panel
    // does not switch off the loader with it.
    auto& loader = root.addComponent<play::SceneLoader>();
    // Full screen and a raycast target: while a load runs nothing behind it takes a press.
    eng::SceneObject& panel = ui::makeStretched(root, kLoadingPanelName).object();
    panel.addComponent<ui::Image>().color = data.background;
    ui::makeLabel(panel, "Title", data.loadingTitle, theme, {0.5f, 0.5f}, {0.0f, 170.0f}, {1400.0f, 120.0f}, theme.titleSize * 1.3f,
                  true);
    if (!data.loadingHint.empty())
        ui::makeLabel(panel, "Hint", data.loadingHint, theme, {0.5f, 0.5f}, {0.0f, 60.0f}, {1400.0f, 80.0f}, theme.bodySize);
    ui::Slider& bar = ui::makeSlider(panel, "Loading Bar", theme, {0.5f, 0.5f}, {0.0f, -60.0f}, {1100.0f, 56.0f});
    // The bar only shows progress. Left interactable, it could be dragged by the player during a
    // load.
    bar.interactable = false;
    bar.showHandle = false;
    ui::Text& percentage =
        ui::makeLabel(panel, "Percentage", "0 %", theme, {0.5f, 0.5f}, {0.0f, -150.0f}, {600.0f, 80.0f}, theme.bodySize * 1.2f, true);
    // The panel is not switched off here, unlike the one in buildNoNetwork; its visibility is left
    // to the loader.
    loader.LoadingPanel = &panel;
    loader.LoadingSlider = &bar;
    loader.PersentageText = &percentage;
}

void buildNoNetwork(eng::Scene& scene, const StartSceneData& data, const ui::UiTheme& theme) {
    // Its order of 900 is below the loader's 1000, so a loading screen covers the strip.
    ui::Canvas& canvas = ui::makeCanvas(scene, kNoNetworkName, kNoNetworkSortOrder);
    auto& check = canvas.object().addComponent<services::CheckInternetConnection>();
    // A red strip along the top edge, where the banner would be, so that it
    // does not read as part of the screen under it.
    ui::Image& panel = ui::makePanel(canvas.object(), "No Network Panel", theme, {0.5f, 1.0f}, {0.0f, -16.0f}, {1500.0f, 140.0f});
    panel.color = theme.danger;
    panel.raycastTarget = false;  // it tells, and keeps no button under it from a press
    ui::makeLabel(panel.object(), "Title", data.noNetworkTitle, theme, {0.5f, 1.0f}, {0.0f, -12.0f}, {1440.0f, 60.0f}, theme.bodySize,
                  true);
    ui::makeLabel(panel.object(), "Text", data.noNetworkText, theme, {0.5f, 0.0f}, {0.0f, 12.0f}, {1440.0f, 56.0f}, theme.bodySize * 0.7f);
    // Only the panel starts hidden. The check is on the canvas's object above it, which stays
    // active, and gets the panel's address next so that it can show it.
    panel.object().setActive(false);
    check.Panel = &panel.object();
}

}  // namespace

// Goes through the build list in order and stops at the first entry of kind "start", whose data
// gives the loader its texts and background. The theme comes from the engine of the scene being
// filled.
void StartSceneBuilder::addSceneLoader(eng::Scene& scene, const ContentLibrary& library) {
    if (play::SceneLoader::instance.get()) return;
    for (const BuildEntry& e : library.buildList()) {
        if (e.kind != "start") continue;
        buildLoader(scene, library.startScene(e.scene), themeOf(scene));
        return;
    }
}

// The theme is fetched once and shared, so the three canvases match. library_ must not be null
// here, as the ads settings are read through it.
void StartSceneBuilder::build(eng::Scene& scene) const {
    const ui::UiTheme theme = themeOf(scene);
    buildConsent(scene, data_, theme);
    buildLoader(scene, data_, theme);
    buildNoNetwork(scene, data_, theme);
    GameServicesBuilder::build(scene, library_->adsSettings());
}

}  // namespace content
