#pragma once
// The in-game HUD of the Test Course: one canvas (object "HUD", drawn over
// the 3D view, laid out on the 1920 x 1080 reference and scaled to the
// window) carrying the HUDHandle with every field wired, the flight
// instruments (PlaneInfoHud, on the canvas object itself so that it exists
// from the scene's start and the boarding can hand it the plane), and the
// switch that shows the win panels' shared rewards.
//
// Where things are (object names, found with Scene::find; each widget's
// screen rectangle is UiElement::screenRect() of the UI element on it):
//   "Tap To Continue"     big button in the middle (shown until the tap)
//   "Look Area"           the whole screen behind the on-foot controls: drag to look
//   "Walk Joystick"       bottom left, on foot (the HUD's StickObject)
//   "Enter Plane Button"  bottom right, shown while the pilot is at the plane
//   "Flight Joystick"     bottom left in flight (the stick producer is on it;
//                         its keyboard fallback makes W/A/S/D steer as well)
//   "Throttle"            bottom right in flight: a vertical lever, top +1,
//                         middle 0, bottom -1 on the axis "Vertical"
//   "Brake Button"        left of the throttle: holds "Fire1" (key Space)
//   "Pause Button"        top right, on foot and in flight
//   "Resume Button"       on the pause panel, with "Restart Button" and
//                         "Pause Menu Button" (OpenMainMenu(false))
//   "Nitro"               above the brake in flight: the gauge, the "Nitro
//                         Button" (held) and the "Nitro Ad Button" over it
//                         while the stock is 0
//   "Camera Button"       left of the pause button in flight (CameraModeChange)
//   "Retry Button", "Menu Button"  on the loss panel (LevelFailRestart then
//                         Restart; OpenMainMenu(true)) and on the win panels'
//                         shared rewards (Restart; OpenMainMenu(true)), beside
//                         the "Double Coin Button"
//   "Nitro Panel"         the nitro offer (inactive; its two buttons get their
//                         listeners from the HUD)
//   "Next Button"         on the tutorial's flight pages
//   "Race Info"           top left under the speed: "Ring Count", "Race
//                         Position", "Race Time" (on foot and in flight)
//   "Ring Arrow", "Rival Markers", "Speed Lines"  full-screen overlays in flight
//   "Plane Marker"        over the parked plane while on foot
//   "Next Level Button"   beside "Menu Button" on the win panels' rewards
//   "Try Plane Button"    on both win panels: opens "Try Plane Offer"
//   "Finish Moment"       on the canvas "Race Overlay" (above the HUD, which a
//                         camera sequence switches off), after the finish
// Keys (the "GameInputs" map, HudKeys): Enter/Space the tap, E/Enter board,
// Escape pause and resume, N nitro, C camera; each button shows its key.
// The on-foot controls are the HUD's CharacterUI (look area, walk joystick,
// pause button); the flight controls its PlaneUI (flight joystick, throttle,
// brake, instruments, nitro, camera button, pause button). Both start hidden.
// The pictures (stars, coin, pointer, ladders, the plane cards) are painted
// only for a renderer: headless, nothing draws the HUD and every one is null.
#include "engine/core/Scene.h"
#include "engine/ui/UiTheme.h"

namespace play {
class HUDHandle;
}

namespace content {
class ContentLibrary;
struct LevelData;
}

namespace content::game {

inline constexpr const char* kHudName = "HUD";
inline constexpr const char* kTapButtonName = "Tap To Continue";
inline constexpr const char* kLookAreaName = "Look Area";
inline constexpr const char* kWalkJoystickName = "Walk Joystick";
inline constexpr const char* kEnterPlaneButtonName = "Enter Plane Button";
inline constexpr const char* kFlightJoystickName = "Flight Joystick";
inline constexpr const char* kThrottleName = "Throttle";
inline constexpr const char* kBrakeButtonName = "Brake Button";
inline constexpr const char* kPauseButtonName = "Pause Button";
inline constexpr const char* kResumeButtonName = "Resume Button";
inline constexpr const char* kTutorialName = "Tutorial";
inline constexpr const char* kNextButtonName = "Next Button";
inline constexpr const char* kCheckPointBannerName = "Check Point Banner";
inline constexpr const char* kInstrumentsName = "Instruments";
inline constexpr const char* kNitroName = "Nitro";
inline constexpr const char* kNitroButtonName = "Nitro Button";
inline constexpr const char* kNitroAdButtonName = "Nitro Ad Button";
inline constexpr const char* kCameraButtonName = "Camera Button";
inline constexpr const char* kNitroOfferName = "Nitro Panel";
inline constexpr const char* kPauseRestartButtonName = "Restart Button";
inline constexpr const char* kPauseMenuButtonName = "Pause Menu Button";
inline constexpr const char* kRetryButtonName = "Retry Button";
inline constexpr const char* kMenuButtonName = "Menu Button";
inline constexpr const char* kNextLevelButtonName = "Next Level Button";
inline constexpr const char* kRaceInfoName = "Race Info";
inline constexpr const char* kRingArrowName = "Ring Arrow";
inline constexpr const char* kRivalMarkersName = "Rival Markers";
inline constexpr const char* kPlaneMarkerName = "Plane Marker";
inline constexpr const char* kFinishMomentName = "Finish Moment";
inline constexpr const char* kPlaneOfferName = "Try Plane Offer";

// The texts come from the content library (texts/hud.json, texts/tutorial.json),
// the title and subtitle from the level played.
play::HUDHandle& buildTestCourseHud(eng::Scene& scene, const eng::ui::UiTheme& theme, const ContentLibrary& library,
                                    const LevelData& level);

}  // namespace content::game
