#pragma once
// The main menu scene's controller: four exclusive panels (main menu, level
// selection, plane selection, settings), the pop-ups for extra coins shown
// over them, the coin and nitro labels handed to the coin store, the top
// banner, and the rewarded ads for 1000 coins and for one nitro charge.
// The pop-ups are not among the exclusive panels, so opening a panel never
// hides one; only the reward step or the pop-up's own controls do.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Handle.h"
#include "engine/core/Lifetime.h"
#include "meta/GameCurrency.h"

namespace eng {
class SceneObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng

namespace meta {

class MainMenu : public eng::Component {
public:
    static inline eng::SceneStatic<eng::Handle<MainMenu>> instance;
    // Set by the HUD's way back that asks for level selection; cleared by
    // the menu's first frame.
    static inline eng::AppStatic<bool> FirstOpenLevelSelection{false};
    static inline eng::AppStatic<int> PlaneBostNumber{0};  // declared; nothing uses it
    static inline eng::AppStatic<int> CurrentPlaneNumber{0};

    // Fields in declared order (set by the scene builder).
    eng::Handle<eng::SceneObject> MainMenuPanel;
    eng::Handle<eng::SceneObject> LevelPanel;
    eng::Handle<eng::SceneObject> PlaneSelection;
    eng::Handle<eng::SceneObject> SettingPanel;
    eng::Handle<eng::SceneObject> FakePanel;
    eng::Handle<eng::SceneObject> GetMoreCoinPanel;
    eng::Handle<eng::SceneObject> CongratulationPanel;
    eng::Handle<eng::ui::Button> PlaneSelectionButton;
    eng::Handle<eng::ui::Button> SettingsPanelButton;
    std::vector<eng::Handle<eng::ui::Button>> MainMenuButtons;
    std::vector<eng::Handle<eng::ui::Button>> PlusCoins;
    eng::Handle<eng::ui::Button> MoreCoinButton;
    std::shared_ptr<TextList> TotalCoins = std::make_shared<TextList>();
    std::shared_ptr<TextList> TotalNOs = std::make_shared<TextList>();
    eng::EventList AwakeEvent;
    eng::Handle<eng::ui::Text> BostNumbersText;  // declared; nothing writes it
    std::vector<eng::Handle<eng::SceneObject>> AllPanels;

    void onCreate() override;
    void onFirstFrame() override;

    void OpenPanel(const eng::Handle<eng::SceneObject>& SelectedPanel);
    void OffAllPanel();
    void onFakePanel();
    void Bost_VideoReward_Fun();
    void interstatialShow();
    void SettinCrosButton();
    void OnMoreCoinPanel();
    void GetVideoRewardCoin();
    void AddCoins();

private:
    void AddAllPanels();
    void SetButtonListeners();
    void SetTotalCoinListener();
    void SetTotalNOsListener();
    void SetPlusCoinListener();
};

}  // namespace meta
