#pragma once
// The sense of speed in flight: the player's flight cameras widen their
// field of view as the plane speeds up (up to `fovExtra` degrees at
// `fovFullSpeed`), and streaks of wind run from the middle of the screen
// toward its edges, more visible the faster the plane flies. Both ease in
// and out over about a third of a second, so a speed change never jumps the
// view. Nothing happens before boarding or once the plane is gone.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/UiElement.h"

namespace flight {
class AeroplaneUserControl4Axis;
}

namespace eng {
class VirtualCamera;
}

namespace play {

class SpeedSense : public eng::ui::UiElement {
public:
    float fovFromSpeed = 40.0f;  // world units per second
    float fovFullSpeed = 200.0f;
    float fovExtra = 16.0f;  // degrees
    float linesFromSpeed = 70.0f;
    float linesFullSpeed = 200.0f;
    int lineCount = 28;
    float lineAlpha = 0.4f;

    SpeedSense() { raycastTarget = false; }

    // 0 at or below `from`, 1 at or above `full`, linear between.
    static float share(float speed, float from, float full);

    float fovShare() const { return fov_; }
    float linesShare() const { return lines_; }

    void onLateTick() override;
    void draw(eng::ui::UiPainter& painter) override;

private:
    struct Widened {
        eng::Handle<eng::VirtualCamera> camera;
        float base;
    };
    std::vector<Widened> cameras_;
    eng::Handle<eng::SceneObject> plane_;
    eng::Handle<flight::AeroplaneUserControl4Axis> controls_;
    float fov_ = 0.0f;
    float lines_ = 0.0f;
    float phase_ = 0.0f;
};

}  // namespace play
