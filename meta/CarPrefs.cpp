#include "meta/CarPrefs.h"

#include "engine/core/Log.h"
#include "meta/Prefs.h"

namespace meta {

int CarPrefs::GetSelectedCar() { return prefs().getInt(SelectedCar, 0); }

void CarPrefs::SelectCar(int CarNo) {
    prefs().setInt("LastCar", prefs().getInt(SelectedCar, 0));
    prefs().setInt(SelectedCar, CarNo);
}

std::string CarPrefs::boughtKey(int CarNumber) { return Car + dec(CarNumber); }
std::string CarPrefs::adCountKey(int CarNumber) { return Car + dec(CarNumber) + CarAdsCount; }

int CarPrefs::GetCarAdCount(int CarNumber) { return prefs().getInt(adCountKey(CarNumber), 0); }

void CarPrefs::AddCarAdCount(int CarNumber) {
    eng::Log::debug("UnlockTry");
    prefs().setInt(adCountKey(CarNumber), GetCarAdCount(CarNumber) + 1);
}

}  // namespace meta
