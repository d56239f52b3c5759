#pragma once
// The selected plane ("SelectedCar", the replaced one kept under "LastCar")
// and the rewarded ads watched per plane ("Car" + p + "CarAdsCount").
#include <string>

namespace meta {

class CarPrefs {
public:
    static inline const std::string Car = "Car";
    static inline const std::string SelectedCar = "SelectedCar";
    static inline const std::string TryPlane = "TryPlane";  // declared, never stored
    static inline const std::string CarAdsCount = "CarAdsCount";

    static int GetSelectedCar();
    // The selected plane among the `planeCount` that exist: one that does
    // not exist reads (and is stored again) as the first plane.
    static int SelectedCarWithin(int planeCount);
    static void SelectCar(int CarNo);
    static int GetCarAdCount(int CarNumber);
    static void AddCarAdCount(int CarNumber);

    static std::string boughtKey(int CarNumber);   // "Car" + p
    static std::string adCountKey(int CarNumber);  // "Car" + p + "CarAdsCount"
};

}  // namespace meta
