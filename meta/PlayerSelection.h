#pragma once
// The garage: one plane at a time with its name and bars, browsed with next
// and previous (wrapping at both ends). An owned plane (bought, earned with
// rewarded ads, or free) can be selected, which leads on to level
// selection; a locked one shows its price, a buy button and the count of
// ads watched towards it. At most one ad is counted per second. A separate
// rewarded ad paints the plane black and back, for this run only.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Routine.h"
#include "meta/Car.h"
#include "meta/Specifiction.h"

namespace eng {
class SceneObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng

namespace meta {

class PlayerSelection : public eng::Component {
public:
    static inline eng::AppStatic<std::vector<bool>> planesLocked;
    // The plane obtained through the try-a-plane offer.
    static inline eng::AppStatic<int> Var{0};

    static inline const std::string ResetColorText = "Watch Ad to Reset Plane Color.";
    static inline const std::string BlackColorText = "Watch Ad to Get Black Plane Color.";

    // Fields in declared order (set by the scene builder).
    eng::Handle<eng::ui::Button> next, prev, buy, select, Back;
    eng::Handle<eng::ui::Text> price;
    eng::Handle<eng::SceneObject> PriceObject;
    eng::Handle<eng::SceneObject> NotEnoughCoinPanel;
    std::vector<Car> cars;
    eng::Handle<eng::ui::Button> AdsCounterButton;
    eng::Handle<eng::ui::Text> AdsCounterText;
    eng::Handle<eng::ui::Text> PlanePaintText;
    int currentCar = 0;
    bool canAddCount = true;
    Specifiction specifiction;

    void onEnable() override;
    void onFirstFrame() override;

    void Next();
    void Prev();
    void OpenCar(int n);
    void Buy();
    void AddAdsCount();
    void Select();
    void BackToMenu();
    void VideoReward_ChangeColor();
    void tryPlaneTrue(int no);

private:
    void CheckForOverFlow();
    void OffAllCars();
    void CheckLockUnlock();
    void IsUnlock(bool condition);
    void CheckShowAdButton();
    void CheckPlaneColor();
    void initCanCount();
    void ChangeColor();
    void RequestAdsCount();
    eng::Routine PlaneLockedChecked();
    Car* shown();
};

}  // namespace meta
