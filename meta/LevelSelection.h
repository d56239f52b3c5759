#pragma once
// The level selection screen. Its current mode is a static that the saved
// state and the level controller read; no operation moves it from 0.
#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"

namespace meta {

class LevelSelection : public eng::Component {
public:
    static inline eng::AppStatic<int> Mode{0};
};

}  // namespace meta
