#pragma once
// Lets an animation clip move a UI element. The UI lays elements out by their
// rectangle records, not by the placement an animation clip drives, so this
// copies the placement of its own object onto a target rectangle every late
// tick (after the animator posed the placement in the frame tick):
//   local position x, y  -> added to the target's anchored position (canvas units)
//   local scale x, y     -> the target's size and its labels' font sizes
//                           scale with them; a scale below 0.01 hides the target.
// The target is usually a child ("Art") holding the visible parts.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Types.h"

namespace eng::ui {
class RectLayout;
class Text;
class Image;
}  // namespace eng::ui

namespace play {

class UiMotion : public eng::Component {
public:
    eng::Handle<eng::ui::RectLayout> target;

    void onLateTick() override;

private:
    // The target's own size, position and label sizes, taken at the first
    // late tick (before anything has moved it).
    void capture();

    struct TextSize {
        eng::Handle<eng::ui::Text> text;
        float size;
        float outline;
    };
    struct ImageLook {
        eng::Handle<eng::ui::Image> image;
        float corner;
    };
    eng::Vec2 basePosition_{0.0f};
    eng::Vec2 baseSize_{0.0f};
    std::vector<TextSize> texts_;
    std::vector<ImageLook> images_;
    bool captured_ = false;
};

}  // namespace play
