#pragma once
// One plane of the garage: its name and display model, its price (0: owned
// from the start), the rewarded ads that earn it, its three performance
// values and the materials the paint offer recolours.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace eng {
class Material;
class SceneObject;
}  // namespace eng

namespace meta {

struct Car {
    std::string Name;
    eng::Handle<eng::SceneObject> carObject;
    int price = 0;
    int AdsCountToUnlock = 0;
    bool IsUnlock = false;  // in memory; nothing shown depends on it
    float TopSpeed = 0.0f;
    float Acceleration = 0.0f;
    float Handling = 0.0f;
    std::vector<std::shared_ptr<eng::Material>> PlaneMaterial;
    bool MaterialChnaged = false;  // painted black, for this run only
};

}  // namespace meta
