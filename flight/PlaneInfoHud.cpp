/*
 * Reads the followed plane's pose and velocity every frame and writes them to scrolling strips,
 * texts and a compass dial. SetPlane chooses the plane; with none, the tick returns early and the
 * instruments keep their last readings.
 */
#include "flight/PlaneInfoHud.h"

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace flight {

void PlaneInfoHud::onCreate() {
    instance = this;
    // Keeps the strip's authored x, width and height, since the tick rewrites only y and assigns
    // the whole rectangle back.
    if (eng::ui::RawImage* lines = AltitudeLines.get()) rectAltitude = lines->uvRect;
    if (eng::ui::RawImage* lines = RollLines.get()) rectRoll = lines->uvRect;
}

void PlaneInfoHud::SetPlane(eng::SceneObject* plane) {
    Player = plane;
    PlayerRB = plane ? plane->getComponent<eng::RigidBody>() : nullptr;
}

void PlaneInfoHud::onFrameTick() {
    eng::SceneObject* player = Player.get();
    if (!player) return;
    const eng::Placement& pose = player->placement();

    PlayerYPosition = pose.position().y;
    rectAltitude.y = PlayerYPosition / kStripUnitsPerTexture;
    if (eng::ui::RawImage* lines = AltitudeLines.get()) lines->uvRect = rectAltitude;
    // The cast cuts toward zero, so 99.9 shows 99 and -0.5 shows 0.
    if (eng::ui::Text* text = Altitude.get()) text->text = std::to_string(static_cast<int>(PlayerYPosition));

    const eng::Vec3 euler = pose.eulerAngles();
    float z = euler.z;
    // Makes the roll signed about level: 350 becomes -10.
    if (z > 180.0f) z -= 360.0f;
    PlayerZRotation = z;
    rectRoll.y = z / kStripUnitsPerTexture;
    if (eng::ui::RawImage* lines = RollLines.get()) lines->uvRect = rectRoll;
    if (eng::ui::Text* text = Roll.get()) text->text = std::to_string(static_cast<int>(z));

    if (eng::ui::Text* text = Speed.get()) {
        const eng::RigidBody* body = PlayerRB.get();
        const float speed = body ? eng::magnitude(body->velocity()) : 0.0f;
        // Truncated before the tripling, so the figure moves in steps of 3: a product of 10.9
        // shows 30.
        const int shown = static_cast<int>(static_cast<double>(speed) * kKmPerMile) * 3;
        text->text = "Km/h : " + std::to_string(shown);
    }

    if (eng::SceneObject* compass = Compass.get()) {
        // The plane's yaw becomes a turn about z, the axis from which CompassTape reads its
        // heading.
        const eng::Quat target = eng::angleAxis(euler.y, eng::Vec3(0.0f, 0.0f, 1.0f));
        eng::Placement& dial = compass->placement();
        // Limits the turn per frame by elapsed time, so the dial sweeps to a new heading without
        // overshooting it.
        dial.setLocalRotation(eng::rotateTowards(dial.localRotation(), target,
                                                 kCompassDegreesPerSecond * time().deltaTime()));
    }
}

}  // namespace flight
