#pragma once
// The Test Course: the course object template (tag "Level", a GameLevel) and
// the layout it is built from.
//
// The course is a clockwise loop east of the runway: six check point rings
// in flying order (each a trigger volume tagged "Check Point" holding a
// torus; the next ring to fly through glows green), then the finish gate
// (a trigger volume tagged "Finish Point") 110 units after the last ring in
// the line of flight from the fifth ring, so that a plane flying through the
// last ring carries on through the finish. The GameLevel's CheckPoints list
// the six rings in flying order and then the finish, the AI planes' last
// target; TotalCheckPoints counts the six rings. After the finish the landing sequence
// brings the victory plane down onto the runway on a dolly cart, followed
// by a chase camera and, from the touchdown, watched by a roll-out camera
// beside the runway that the sequence's timeline cuts to. A course line with scrolling arrows joins the
// runway end, the rings and the finish.
//
// Without the tutorial the course's dolly track (inactive until the level
// controller switches it on) flies a camera from above the apron down the
// runway and through the first ring, with the HUD hidden until half a
// second after its cart arrives.
#include <vector>

#include "engine/core/ObjectTemplate.h"
#include "engine/math/Types.h"

namespace content::game {

inline constexpr const char* kIntroTrackName = "Intro Track";
inline constexpr const char* kIntroCartName = "Intro Cart";
inline constexpr const char* kLandingName = "Landing";
inline constexpr const char* kLandingCartName = "Landing Cart";
inline constexpr const char* kFinishName = "Finish";
inline constexpr const char* kCourseLineName = "Course Line";

struct CourseLayout {
    std::vector<eng::Vec3> checkPoints;  // ring centres in flying order
    eng::Vec3 start;                     // where the course line begins (over the runway)
    eng::Vec3 finish;
    std::vector<eng::Vec3> introPath;    // the dolly track of the camera run
    float introSpeed = 240.0f;
    std::vector<eng::Vec3> landingPath;  // from the finish to the roll-out on the runway
    float landingSpeed = 60.0f;
    eng::Vec3 approachCameraOffset;  // the chase camera of the approach, in the cart's frame
    eng::Vec3 rolloutCamera;
    float ringRadius = 12.0f;
    float ringTube = 1.1f;
};

// The layout of the Test Course, in world units (the runway runs along +z
// at x = 0 from z -420 to 420).
CourseLayout testCourseLayout();

// The course built from a layout; the root stands at the world origin.
eng::TemplateRef makeCourse(const CourseLayout& layout);

// Points of a smooth curve (Catmull-Rom) through `points`, `perSegment`
// samples per segment, ends included.
std::vector<eng::Vec3> smoothPath(const std::vector<eng::Vec3>& points, int perSegment);

}  // namespace content::game
