/*
 * Keeps the plane choice and the per-plane ad counts as integers in the settings store.
 */
#include "meta/CarPrefs.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "meta/Prefs.h"

namespace meta {

int CarPrefs::GetSelectedCar() { return readInt(SelectedCar); }

// The upper bound is held at 0 or more, so a planeCount of 0 still gives the range 0..0.
int CarPrefs::SelectedCarWithin(int planeCount) { return readInt(SelectedCar, 0, std::max(planeCount, 1) - 1); }

void CarPrefs::SelectCar(int CarNo) {
    // The old choice must be copied first, because the next write replaces it.
    prefs().setInt("LastCar", readInt(SelectedCar));
    prefs().setInt(SelectedCar, CarNo);
}

std::string CarPrefs::boughtKey(int CarNumber) { return Car + dec(CarNumber); }
std::string CarPrefs::adCountKey(int CarNumber) { return Car + dec(CarNumber) + CarAdsCount; }

int CarPrefs::GetCarAdCount(int CarNumber) { return readInt(adCountKey(CarNumber)); }

void CarPrefs::AddCarAdCount(int CarNumber) {
    eng::Log::debug("UnlockTry");
    prefs().setInt(adCountKey(CarNumber), addSaturated(GetCarAdCount(CarNumber), 1));
}

}  // namespace meta
