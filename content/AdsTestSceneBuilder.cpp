/*
 * Lays the ad test screen out on one canvas and ties its buttons, by operation name, to a single
 * AdsTest component on the canvas root. The scene data supplies the names and labels, while the
 * table in the code decides which names can be run.
 */
#include "content/AdsTestSceneBuilder.h"

#include <map>

#include "content/GameServicesBuilder.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "services/ads/AdsTest.h"

namespace content {

void AdsTestSceneBuilder::build(eng::Scene& scene) const {
    namespace ui = eng::ui;
    using services::AdsTest;
    // Static, so the table is filled once, on the first call; its keys must match the operation
    // names in the data exactly, case included.
    static const std::map<std::string, void (AdsTest::*)()> operations = {
        {"ShowInterstitial", &AdsTest::ShowInterstitial}, {"ShowRewarded", &AdsTest::ShowRewarded},
        {"ShowBanner", &AdsTest::ShowBanner},             {"HideBanner", &AdsTest::HideBanner},
        {"DestroyAdmobAdaptive", &AdsTest::DestroyAdmobAdaptive}, {"DestroyAplovinBanner", &AdsTest::DestroyAplovinBanner},
        {"ShowMREC", &AdsTest::ShowMREC},                 {"HideMREC", &AdsTest::HideMREC}};
    ui::UiTheme theme;
    // Without a UiSystem the default theme stays in use.
    if (ui::UiSystem* system = scene.engine().system<ui::UiSystem>()) theme = system->theme();
    ui::Canvas& canvas = ui::makeCanvas(scene, "AdsTest Canvas");
    eng::SceneObject& root = canvas.object();
    ui::makeStretched(root, "Backdrop").object().addComponent<ui::Image>().color = data_.background;
    AdsTest& test = root.addComponent<AdsTest>();
    ui::makeLabel(root, "Title", data_.title, theme, {0.5f, 1.0f}, {0.0f, -200.0f}, {1600.0f, 100.0f}, theme.titleSize, true);
    const eng::Vec2 size{460.0f, 110.0f};
    for (std::size_t i = 0; i < data_.buttons.size(); ++i) {
        const auto& [operation, label] = data_.buttons[i];
        // Two columns, filled row by row: i = 3 gives column 1, row 1, so x = 0.5 * 520 = 260 and
        // y = 120 - 140 = -20.
        const float column = static_cast<float>(i % 2), row = static_cast<float>(i / 2);
        ui::Button& b = ui::makeButton(root, operation, label, theme, {0.5f, 0.5f},
                                       {(column - 0.5f) * 520.0f, 120.0f - row * 140.0f}, size, ui::ButtonStyle::Secondary);
        // at() throws std::out_of_range for a name the table lacks.
        b.onClick.addConfigured(eng::Action(&test, operations.at(operation)));
    }
    GameServicesBuilder::build(scene, library_->adsSettings());
}

}  // namespace content
