#pragma once
// The plane selection screen. `Var` is the number of the plane on trial
// (the try-a-plane offer sets it), which the garage treats as unlocked while
// GameCurrency::TryPlane is set.
#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"

namespace meta {

class PlayerSelection : public eng::Component {
public:
    static inline eng::AppStatic<int> Var{0};
};

}  // namespace meta
