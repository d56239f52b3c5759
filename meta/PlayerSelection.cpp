/*
 * Shows one plane at a time and handles buying, earning, painting and selecting it. Browsing goes
 * through OpenCar, which brings the index into range, shows the model and refreshes price, buttons
 * and bars from the stored ownership. Buying and the last counted ad both end in Buy, which stores
 * the ownership and refreshes the view. The methods share currentCar, read through shown(), and
 * canAddCount, which spaces out the counted ads.
 */
#include "meta/PlayerSelection.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "meta/CarPrefs.h"
#include "meta/GameCurrency.h"
#include "meta/MainMenu.h"
#include "meta/Prefs.h"
#include "services/ads/AdManager.h"

namespace meta {

namespace {

constexpr float kCountPause = 1.0f;
constexpr float kLockCheckDelay = 1.0f;
const std::string kLevelUnlockNumber = "LevelUnlockNumber";

void setActive(const eng::Handle<eng::SceneObject>& object, bool active) {
    if (eng::SceneObject* o = object.get()) o->setActive(active);
}

void setButtonActive(const eng::Handle<eng::ui::Button>& button, bool active) {
    if (eng::ui::Button* b = button.get()) b->object().setActive(active);
}

void setText(const eng::Handle<eng::ui::Text>& label, const std::string& text) {
    if (eng::ui::Text* t = label.get()) t->text = text;
}

void setBar(const eng::Handle<eng::ui::Slider>& bar, float value) {
    if (eng::ui::Slider* s = bar.get()) s->setValue(value);
}

void onPress(const eng::Handle<eng::ui::Button>& button, eng::Action action) {
    if (eng::ui::Button* b = button.get()) b->onClick.addListener(std::move(action));
}

}  // namespace

// Gives null when currentCar is outside the list, which with no planes is the case for any index;
// callers must check. The pointer goes into cars, so it must not be kept across a change of that
// vector.
Car* PlayerSelection::shown() {
    if (currentCar < 0 || currentCar >= int(cars.size())) return nullptr;
    return &cars[std::size_t(currentCar)];
}

void PlayerSelection::onEnable() {
    if (GameCurrency::TryPlane) tryPlaneTrue(Var);
    startRoutine(PlaneLockedChecked());
}

eng::Routine PlayerSelection::PlaneLockedChecked() {
    co_await eng::WaitSeconds{kLockCheckDelay};
    for (const Car& car : cars) planesLocked->push_back(car.IsUnlock);
}

void PlayerSelection::onFirstFrame() {
    onPress(next, eng::Action(this, &PlayerSelection::Next));
    onPress(prev, eng::Action(this, &PlayerSelection::Prev));
    onPress(buy, eng::Action(this, &PlayerSelection::Buy));
    onPress(select, eng::Action(this, &PlayerSelection::Select));
    onPress(Back, eng::Action(this, &PlayerSelection::BackToMenu));
    onPress(AdsCounterButton, eng::Action(this, &PlayerSelection::RequestAdsCount));
    // Starts on the stored selection; an index beyond the list is wrapped by OpenCar.
    OpenCar(CarPrefs::GetSelectedCar());
}

void PlayerSelection::Next() { OpenCar(currentCar + 1); }

void PlayerSelection::Prev() { OpenCar(currentCar - 1); }

// The index may arrive one step outside the list, so CheckForOverFlow must run before anything
// reads shown(). Models are hidden first because CheckLockUnlock turns on the new one only.
void PlayerSelection::OpenCar(int n) {
    currentCar = n;
    OffAllCars();
    CheckForOverFlow();
    CheckLockUnlock();
    if (Car* car = shown()) {
        setText(specifiction.Name, car->Name);
        setBar(specifiction.TopSpeed, car->TopSpeed);
        setBar(specifiction.Acceleration, car->Acceleration);
        setBar(specifiction.Handling, car->Handling);
    }
}

void PlayerSelection::OffAllCars() {
    for (const Car& car : cars) setActive(car.carObject, false);
}

void PlayerSelection::CheckForOverFlow() {
    // With 5 planes, 5 becomes 0 and -1 becomes 4. The size is cast to int before the subtraction,
    // so an empty list gives -1 and not a huge unsigned number.
    if (currentCar > int(cars.size()) - 1)
        currentCar = 0;
    else if (currentCar < 0)
        currentCar = int(cars.size()) - 1;
}

void PlayerSelection::CheckLockUnlock() {
    Car* car = shown();
    if (!car) return;  // no planes at all
    setActive(car->carObject, true);
    // Only the presence of the bought key counts, not its value; a price of 0 makes a plane owned
    // without any key.
    const bool owned = prefs().hasKey(CarPrefs::boughtKey(currentCar)) || car->price == 0;
    IsUnlock(owned);
    CheckPlaneColor();
}

// Switches the controls between owned and locked and records the state in the plane. Buy and
// select are never shown together; the ad button and its count, such as "2 / 5", go with the
// locked state.
void PlayerSelection::IsUnlock(bool condition) {
    Car* car = shown();
    if (!car) return;
    if (condition) {
        setText(price, "");
        setActive(PriceObject, false);
        setButtonActive(buy, false);
        setButtonActive(select, true);
        setButtonActive(AdsCounterButton, false);
        car->IsUnlock = true;
        return;
    }
    setActive(PriceObject, true);
    setText(price, dec(car->price));
    setButtonActive(buy, true);
    setButtonActive(select, false);
    car->IsUnlock = false;
    CheckShowAdButton();
}

void PlayerSelection::CheckShowAdButton() {
    Car* car = shown();
    if (!car) return;
    setButtonActive(AdsCounterButton, true);
    setText(AdsCounterText, dec(CarPrefs::GetCarAdCount(currentCar)) + " / " + dec(car->AdsCountToUnlock));
}

void PlayerSelection::CheckPlaneColor() {
    Car* car = shown();
    if (!car) return;
    // The label names what the next ad will do: reset when the plane is painted, black when it is
    // not.
    setText(PlanePaintText, car->MaterialChnaged ? ResetColorText : BlackColorText);
}

void PlayerSelection::Buy() {
    Car* car = shown();
    if (!car) return;
    if (!GameCurrency::CanBuy(car->price, "Plane Purchase", "0", gameanalytics::GAResourceFlowType::Sink)) {
        setActive(NotEnoughCoinPanel, true);
        return;
    }
    prefs().setString(CarPrefs::boughtKey(currentCar), "True");
    // Saturating addition keeps the stored counter at the top of the int range instead of
    // overflowing.
    prefs().setInt(kLevelUnlockNumber, addSaturated(readInt(kLevelUnlockNumber), 1));
    // AddAdsCount clears canAddCount before it comes here, so counting has to be turned on again
    // from this path too.
    invoke(&PlayerSelection::initCanCount, kCountPause);
    CheckLockUnlock();
}

void PlayerSelection::RequestAdsCount() {
    services::AdManager::ShowRewarded(eng::Action(this, &PlayerSelection::AddAdsCount));
}

// Counts one ad for the plane shown. With AdsCountToUnlock at 3, the first two ads refresh the
// label and reopen counting after kCountPause; the third goes on to the unlock.
void PlayerSelection::AddAdsCount() {
    Car* car = shown();
    if (!canAddCount || !car) return;
    // Cleared before counting, so a second reward callback within the pause adds nothing.
    canAddCount = false;
    CarPrefs::AddCarAdCount(currentCar);
    const int count = CarPrefs::GetCarAdCount(currentCar);
    if (count < car->AdsCountToUnlock) {
        CheckLockUnlock();
        invoke(&PlayerSelection::initCanCount, kCountPause);
        return;
    }
    // The plane's own price is credited first and Buy then asks CanBuy for the same amount, so an
    // earned plane gets the same stored key as a bought one.
    GameCurrency::AddCurrency(car->price, "Rewarded Plane", "3", gameanalytics::GAResourceFlowType::Source);
    car->IsUnlock = true;
    Buy();
}

void PlayerSelection::initCanCount() { canAddCount = true; }

void PlayerSelection::Select() {
    CarPrefs::SelectCar(currentCar);
    MainMenu::CurrentPlaneNumber = currentCar;
    if (MainMenu* menu = MainMenu::instance.get()) menu->OpenPanel(menu->LevelPanel);
}

void PlayerSelection::BackToMenu() {
    // Returns to the stored selection, so a plane that was only browsed does not stay on show.
    OpenCar(CarPrefs::GetSelectedCar());
    if (MainMenu* menu = MainMenu::instance.get()) menu->OpenPanel(menu->MainMenuPanel);
}

void PlayerSelection::VideoReward_ChangeColor() {
    services::AdManager::ShowRewarded(eng::Action(this, &PlayerSelection::ChangeColor));
}

void PlayerSelection::ChangeColor() {
    Car* car = shown();
    if (!car) return;
    // The colour is chosen from the old state, white to reset and black to paint; the flag flips
    // afterwards, and CheckPlaneColor needs the new value for its label.
    const eng::Color colour = car->MaterialChnaged ? eng::Color{1, 1, 1, 1} : eng::Color{0, 0, 0, 1};
    for (const auto& material : car->PlaneMaterial)
        if (material) material->setColor(colour);
    car->MaterialChnaged = !car->MaterialChnaged;
    CheckPlaneColor();
}

void PlayerSelection::tryPlaneTrue(int /*no*/) {
    // The parameter is ignored; the index comes from Var and is checked against the list.
    if (Var >= 0 && Var < int(cars.size())) cars[std::size_t(int(Var))].IsUnlock = true;
}

}  // namespace meta
