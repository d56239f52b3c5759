/*
 * Fills the level buttons from the stored progress of one mode and keeps the current level in
 * view. The first frame runs EnableLevels, which picks the mode, reads its unlocked count,
 * collects the buttons and hands over to AssignButtons. A watched ad comes back through
 * OnRewardLevelPaid, which raises the stored count and assigns the buttons again. Scrolling is
 * delayed by kSnapDelay and ends in CurrentLevel, which relies on the SelectedMode and LevelList
 * that EnableLevels sets.
 */
#include "meta/LevelSelection.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollView.h"
#include "meta/Level.h"
#include "meta/LevelPrefs.h"
#include "meta/MainMenu.h"
#include "services/ads/AdManager.h"

namespace meta {

namespace {

void setAnimation(Level& level, bool on) {
    if (eng::Animator* animator = level.getComponent<eng::Animator>()) animator->setEnabled(on);
}

}  // namespace

void LevelSelection::onCreate() { gameLevels = Levels; }

// This may be scheduled before EnableLevels has run; CurrentLevel returns early while LevelList is
// empty or SelectedMode is null.
void LevelSelection::onEnable() { invoke(&LevelSelection::CurrentLevel, kSnapDelay); }

void LevelSelection::onFirstFrame() {
    if (eng::ui::Button* back = BackButton.get())
        back->onClick.addListener(eng::Action(this, [] {
            if (MainMenu* menu = MainMenu::instance.get()) menu->OpenPanel(menu->PlaneSelection);
        }));
    EnableLevels();
}

void LevelSelection::EnableLevels() {
    // SelectedMode points into Modes, so the index is checked first and Modes must not be resized
    // afterwards.
    if (Mode < 0 || Mode >= int(Modes.size())) {
        eng::Log::error("LevelSelection: no mode {} ({} modes)", int(Mode), Modes.size());
        return;
    }
    SelectedMode = &Modes[std::size_t(int(Mode))];
    SelectedMode->totalUnlockedLevels = LevelPrefs::GetTotalLevel(Mode);
    SelectedMode->HowMuchPrefab = int(Levels.size());
    LevelList.clear();
    if (eng::SceneObject* parent = SelectedMode->Parent.get()) {
        // With 10 records and 12 children the first 10 are taken; with 8 children all 8 are, and
        // the mismatch is logged. A button's place in LevelList becomes its level number, so each
        // child taken must carry a Level.
        const std::size_t n = std::min(parent->childCount(), std::size_t(SelectedMode->HowMuchPrefab));
        if (n < std::size_t(SelectedMode->HowMuchPrefab))
            eng::Log::error("LevelSelection: {} level records but {} level buttons", SelectedMode->HowMuchPrefab, n);
        for (std::size_t i = 0; i < n; ++i)
            if (Level* level = parent->child(i).getComponent<Level>()) LevelList.emplace_back(level);
    }
    AssignButtons();
}

void LevelSelection::AssignButtons() {
    const int u = SelectedMode->totalUnlockedLevels;
    for (std::size_t index = 0; index < LevelList.size(); ++index) {
        Level* level = LevelList[index].get();
        if (!level) continue;
        const int i = int(index);
        const int s = LevelPrefs::GetStars(Mode, i);
        // With u = 3, levels 0 to 3 are open, 3 is the animated current one and 4 gets the ad
        // offer.
        level->AssignValues(i <= u, i, s, i == u);
        setAnimation(*level, i == u);
        if (i == u + 1) level->EnableRewared(eng::Action(this, &LevelSelection::RequestRewardLevel));
        invoke(&LevelSelection::CurrentLevel, kSnapDelay);
    }
}

void LevelSelection::CurrentLevel() {
    if (LevelList.empty() || !SelectedMode) return;
    int k = SelectedMode->totalUnlockedLevels;
    if (k >= int(LevelList.size())) {
        // Every level won: the last one stands in as current for scrolling.
        k = int(LevelList.size()) - 1;
        SelectedMode->totalUnlockedLevels = k;
    }
    if (k < 0) return;
    Level* level = LevelList[std::size_t(k)].get();
    eng::SceneObject* parent = SelectedMode->Parent.get();
    eng::ui::ScrollView* scroll = SelectedMode->scroll.get();
    if (!level || !parent || !scroll) return;
    eng::ui::RectLayout* target = level->getComponent<eng::ui::RectLayout>();
    eng::ui::RectLayout* content = parent->getComponent<eng::ui::RectLayout>();
    if (target && content) SnapTo(*target, *content, *scroll);
}

// Shifts the content by the x gap between content and target, measured in the view's local space:
// content at 0 and target at 300 give -300. Both points use world y 0, so in an unrotated view the
// vertical offset becomes 0.
void LevelSelection::SnapTo(eng::ui::RectLayout& target, eng::ui::RectLayout& contentPanel,
                            eng::ui::ScrollView& scrollRect) {
    eng::ui::RectLayout* view = scrollRect.getComponent<eng::ui::RectLayout>();
    if (!view) return;
    const eng::Vec2 a = view->worldToLocal({contentPanel.worldPosition().x, 0.0f});
    const eng::Vec2 b = view->worldToLocal({target.worldPosition().x, 0.0f});
    contentPanel.anchoredPosition = a - b;
}

void LevelSelection::RewardedAction() {}

void LevelSelection::GetPool() {
    if (Modes.empty()) return;
    const meta::Mode& first = Modes.front();
    eng::SceneObject* parent = first.Parent.get();
    if (!parent || first.LevelButtonPrefab.empty()) return;
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        // Templates repeat in turn: with 3 of them, levels 0, 1, 2, 3 use 0, 1, 2, 0. The empty
        // check above keeps the modulo from dividing by zero.
        const eng::TemplateRef& t = first.LevelButtonPrefab[i % first.LevelButtonPrefab.size()];
        if (t) scene().instantiate(*t, *parent);
    }
}

// The reward button of the level after the current one: a watched ad opens it.
void LevelSelection::RequestRewardLevel() {
    services::AdManager::ShowRewarded(eng::Action(this, &LevelSelection::OnRewardLevelPaid));
}

void LevelSelection::OnRewardLevelPaid() {
    if (!SelectedMode) return;
    // The unlock is what the ad paid for: it must not depend on whether the
    // level chosen last was the frontier (every level start sets the flag
    // afresh through SetSelectedLevel).
    LevelPrefs::CanUnlockLevel = true;
    GiveRewardLevel();
    // Read back from the store instead of counted up here, so the buttons show what SetTotalLevel
    // kept.
    SelectedMode->totalUnlockedLevels = LevelPrefs::GetTotalLevel(Mode);
    AssignButtons();
}

void LevelSelection::GiveRewardLevel() {
    LevelPrefs::SetTotalLevel(SelectedMode->totalUnlockedLevels + 1, Mode);
    // Schedules the scroll; it runs after OnRewardLevelPaid has refreshed the count.
    onEnable();
}

}  // namespace meta
