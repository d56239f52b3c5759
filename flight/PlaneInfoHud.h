#pragma once
// The flight instruments of the in-flight HUD: altitude, bank angle and
// speed as text, two scrolling instrument strips (an altitude ladder and a
// roll ladder, moved through their UV rectangles by value / 50) and a compass
// turned with the plane's heading. Idle until the boarding hands it the
// plane (SetPlane); idle again once the plane's object is destroyed.
//
// Readouts: the altitude is the plane's world height (not the ray altitude
// of the flight model), the bank its euler z angle in (-180, 180], the speed
// "Km/h : " + 3 x trunc(|v| x 1.60934). The compass turns at most
// 100 degrees per second.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Lifetime.h"
#include "engine/render/DrawList2D.h"

namespace eng {
class RigidBody;
class SceneObject;
namespace ui {
class Text;
class RawImage;
}  // namespace ui
}  // namespace eng

namespace flight {

class PlaneInfoHud : public eng::Component {
public:
    static constexpr float kStripUnitsPerTexture = 50.0f;
    static constexpr double kKmPerMile = 1.60934;
    static constexpr float kCompassDegreesPerSecond = 100.0f;

    // The live HUD of the scene, set when created.
    static inline eng::SceneStatic<eng::Handle<PlaneInfoHud>> instance;

    eng::Handle<eng::ui::Text> Altitude;
    eng::Handle<eng::ui::Text> Roll;
    eng::Handle<eng::ui::Text> Speed;
    eng::Handle<eng::ui::RawImage> AltitudeLines;
    eng::Handle<eng::ui::RawImage> RollLines;
    eng::Handle<eng::SceneObject> Compass;  // turned about its own z axis
    eng::Handle<eng::SceneObject> Player;   // set by SetPlane
    eng::Handle<eng::RigidBody> PlayerRB;   // set by SetPlane
    float PlayerYPosition = 0.0f;           // the last altitude shown
    float PlayerZRotation = 0.0f;           // the last bank shown, degrees in (-180, 180]
    eng::Rect rectAltitude;                 // working copies of the strips' UV rectangles
    eng::Rect rectRoll;

    // Hands the HUD the player's plane and its rigid body.
    void SetPlane(eng::SceneObject* plane);

    void onCreate() override;
    void onFrameTick() override;
};

}  // namespace flight
