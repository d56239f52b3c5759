/*
 * Builds the daily reward pop-up around one DreloDailyReward component whose holder stays active.
 * The day buttons come from the reward amounts in the menu data and are handed to the component in
 * day order, followed by the claim pop-up nested inside the daily one. The component is then given
 * both panels, the claim button and the amount text. The open button passed in resets the panels
 * and asks the component to check again.
 */
#include "content/menu/DailyRewardScreen.h"

#include "content/game/ContentArt.h"
#include "content/menu/MenuSceneBuilder.h"
#include "content/menu/MenuWidgets.h"
#include "meta/DreloDailyReward.h"

namespace content {

namespace ui = eng::ui;
using eng::SceneObject;

void DailyRewardScreen::build(MenuWidgets& w, SceneObject& root, ui::Button& openButton) {
    // A holder without a look: it stays live while the panel is hidden and
    // takes no pointer.
    SceneObject& holder = w.group(root, kDailyRewardName);
    auto& daily = holder.addComponent<meta::DreloDailyReward>();

    SceneObject& popup = w.popup(holder, kDailyRewardPanelName, w.text("dailyTitle"), "daily.panel");
    SceneObject& panel = MenuWidgets::panelOf(popup);
    if (SceneObject* title = panel.findChild("Title")) {
        const MenuRect& r = w.data.rect("daily.title");
        title->getComponent<ui::RectLayout>()->place(r.anchor, r.at, r.size);
        // A font of 0 means none was given, so the pop-up's own title size stays.
        if (r.font > 0.0f) title->getComponent<ui::Text>()->fontSize = r.font;
    }
    w.label(panel, "Text", w.text("dailyText"), "daily.text", false);

    const MenuRect& days = w.data.rect("daily.days");
    const MenuRect& day = w.data.rect("daily.day");
    SceneObject& row = ui::makeElement(panel, "Days", days.anchor, days.at, days.size).object();
    const int n = int(w.data.dailyRewards.size());
    // Spreads the days so that the first starts at the row's left edge and the last ends at its
    // right one. With a row 1380 wide and seven days of 180, the step is 1200 / 6 = 200 and the
    // last day covers 1200 to 1380. A single day would divide by zero, so its step is 0.
    const float step = n > 1 ? (days.size.x - day.size.x) / float(n - 1) : 0.0f;
    for (int i = 0; i < n; ++i) {
        const eng::Vec2 at{day.size.x * 0.5f + step * float(i), 0.0f};
        ui::Button& b = ui::makeButton(row, dayButtonName(i), "", w.theme, {0.0f, 0.5f}, {at.x - day.size.x * 0.5f, at.y}, day.size,
                                       i + 1 == n ? ui::ButtonStyle::Success : ui::ButtonStyle::Primary);
        w.clickButtons.emplace_back(&b);
        b.interactable = false;
        const float font = day.font > 0.0f ? day.font : w.theme.bodySize;
        ui::makeLabel(b.object(), "Day", w.text("day") + " " + std::to_string(i + 1), w.theme, {0.5f, 1.0f}, {0.0f, -14.0f},
                      {day.size.x - 12.0f, font * 1.4f}, font, true)
            .wrap = false;
        w.icon(b.object(), "Coin", game::ContentArt::coin(), w.data.color("coins"), {0.5f, 0.5f}, {0.0f, 0.0f},
               {day.size.x * 0.42f, day.size.x * 0.42f});
        ui::Text& coins = ui::makeLabel(b.object(), "Coins", "", w.theme, {0.5f, 0.0f}, {0.0f, 12.0f}, {day.size.x - 12.0f, font * 1.4f},
                                        font * 1.1f, true);
        coins.wrap = false;
        // Items are added in day order, so item i carries the button, coin text and amount of day
        // i + 1.
        daily.rewardItems.push_back({&b, &coins, w.data.dailyRewards[std::size_t(i)]});
    }
    w.button(panel, kDailyRewardCloseButtonName, w.text("close"), "daily.close", ui::ButtonStyle::Secondary)
        .onClick.addConfigured(MenuWidgets::show(popup, false));

    // A child of the daily pop-up, so hiding that one hides this too, while Later closes the claim
    // alone.
    SceneObject& claim = w.popup(popup, kClaimPanelName, w.text("claimTitle"), "daily.claimPanel");
    SceneObject& claimPanel = MenuWidgets::panelOf(claim);
    ui::Text& amount = w.label(claimPanel, "Claim Coins", "", "popup.amount");
    amount.color = w.data.color("coins");
    const MenuRect& c = w.data.rect("claim.confirm");
    ui::Button& claimButton = ui::makeButton(claimPanel, kClaimButtonName, w.text("claim"), w.theme, c.anchor, c.at, c.size,
                                             ui::ButtonStyle::Success);
    if (c.font > 0.0f) claimButton.object().findChild("Label")->getComponent<ui::Text>()->fontSize = c.font;
    w.clickOnPress(claimButton);
    daily.ClaimButton = &claimButton;
    ui::Button& twice = w.button(claimPanel, kDoubleRewardButtonName, w.text("doubleReward"), "claim.double", ui::ButtonStyle::Secondary);
    twice.onClick.addConfigured(eng::Action(&daily, &meta::DreloDailyReward::VideoRewardButtonReward));
    w.button(claimPanel, "Claim Later Button", w.text("later"), "claim.later", ui::ButtonStyle::Danger)
        .onClick.addConfigured(MenuWidgets::show(claim, false));

    daily.DailyRewardPanel = &popup;
    daily.ClaimPanel = &claim;
    daily.CoinText = &amount;

    // Shown on request: every day closed, then today's opened if it is due.
    openButton.onClick.addConfigured(eng::Action(std::function<void()>([d = eng::Handle<meta::DreloDailyReward>(&daily)] {
        // The action holds a handle, so a click after the component is gone does nothing.
        meta::DreloDailyReward* reward = d.get();
        if (!reward) return;
        // The claim panel keeps its own active flag while its parent is hidden; unless closed
        // first, it could reappear together with the daily panel.
        if (SceneObject* c = reward->ClaimPanel.get()) c->setActive(false);
        if (SceneObject* p = reward->DailyRewardPanel.get()) p->setActive(true);
        for (meta::RewardItem& item : reward->rewardItems)
            if (ui::Button* b = item.ButtonOject.get()) b->interactable = false;
        reward->CheckForDailyReward();
    })));
}

}  // namespace content
