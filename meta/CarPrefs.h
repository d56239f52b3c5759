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
    static void SelectCar(int CarNo);
    static int GetCarAdCount(int CarNumber);
    static void AddCarAdCount(int CarNumber);

    static std::string boughtKey(int CarNumber);   // "Car" + p
    static std::string adCountKey(int CarNumber);  // "Car" + p + "CarAdsCount"
};

}  // namespace meta
