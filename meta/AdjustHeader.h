#pragma once
// Moves the header elements down by a height (to clear a banner) and back.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Lifetime.h"

namespace eng::ui {
class RectLayout;
}

namespace meta {

class AdjustHeader : public eng::Component {
public:
    static inline eng::SceneStatic<eng::Handle<AdjustHeader>> instance;

    std::vector<eng::Handle<eng::ui::RectLayout>> rectTransforms;

    void onCreate() override;
    void SetHeight(float height);
    void ResetDefaultHeight(float height);
};

}  // namespace meta
