#pragma once
// A marker over each rival plane on screen: a small arrow head above the
// plane, fully opaque up to `nearDistance` from the camera and fading out
// toward `farDistance`, so near rivals stand out and far ones do not crowd
// the view. Planes behind the camera or beyond `farDistance` get none.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Types.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/UiElement.h"

namespace eng {
class Camera;
}

namespace play {

class RaceStandings;

class RivalMarkers : public eng::ui::UiElement {
public:
    struct Marker {
        eng::Vec2 at{0.0f};  // screen pixels
        float alpha = 0.0f;
    };
    // The opacity of a marker at `distance` (1 within near, 0 from far on).
    static float fade(float distance, float nearDistance, float farDistance);

    eng::Handle<RaceStandings> standings;
    float nearDistance = 120.0f;
    float farDistance = 1600.0f;
    float size = 30.0f;  // canvas units
    eng::Color color{1.0f, 0.35f, 0.2f, 1.0f};

    RivalMarkers() { raycastTarget = false; }

    const std::vector<Marker>& markers() const { return markers_; }

    void onLateTick() override;
    void draw(eng::ui::UiPainter& painter) override;

private:
    // Looked up once (the look-up walks the scene), again only if it goes.
    eng::Camera* camera();
    eng::Handle<eng::Camera> camera_;
    std::vector<Marker> markers_;
    float scale_ = 1.0f;
};

}  // namespace play
