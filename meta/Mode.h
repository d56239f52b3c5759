#pragma once
// One mode of the level selection screen: the scroll content that holds its
// level buttons (children in level order), the scroll view around it, the
// button templates GetPool makes buttons from, and the unlocked count read
// for it.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/ObjectTemplate.h"

namespace eng {
class SceneObject;
namespace ui {
class ScrollView;
}
}  // namespace eng

namespace meta {

struct Mode {
    std::string Name;  // nothing reads it
    std::vector<eng::TemplateRef> LevelButtonPrefab;
    int HowMuchPrefab = 0;
    eng::Handle<eng::SceneObject> Parent;
    int totalUnlockedLevels = 0;
    eng::Handle<eng::ui::ScrollView> scroll;
};

}  // namespace meta
