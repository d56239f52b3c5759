/*
 * Places twelve objects evenly on a circle of radius 20 at height 5 and gives each a component
 * that turns it about y every frame, faster the higher its index.
 */
#include "content/SpinDemo.h"

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace content {

namespace {

class Spinner : public eng::Component {
public:
    explicit Spinner(float degreesPerSecond) : speed_(degreesPerSecond) {}
    // Scaled by the frame's time, so the turning speed does not depend on the frame rate.
    void onFrameTick() override { placement().rotate({0.0f, speed_ * time().deltaTime(), 0.0f}); }

private:
    float speed_;
};

}  // namespace

void buildSpinDemo(eng::Scene& scene) {
    for (int i = 0; i < 12; ++i) {
        // Steps of 30 degrees in radians: i = 3 gives 90 degrees, so x is 20 and z about 0.
        const float angle = static_cast<float>(i) * 30.0f * 0.0174532924f;
        auto& o = scene.createObject("Spinner " + std::to_string(i));
        o.placement().setPosition({20.0f * std::sin(angle), 5.0f, 20.0f * std::cos(angle)});
        o.addComponent<Spinner>(30.0f + 5.0f * static_cast<float>(i));
    }
}

}  // namespace content
