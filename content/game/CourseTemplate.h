#pragma once
// A level's course object template (tag "Level", a GameLevel), built from
// the course of a level file: the check point rings in flying order (each a
// trigger volume tagged "Check Point" holding a torus; the next ring to fly
// through glows green), then the finish gate (a trigger volume tagged
// "Finish Point"; the Test Course puts it 110 units after the last ring in
// the line of flight from the fifth ring, so that a plane flying through the
// last ring carries on through the finish). The GameLevel's CheckPoints list
// the rings in flying order and then the finish, the AI planes' last
// target; TotalCheckPoints is the level file's, which the loader has checked
// against the rings. After the finish the landing sequence
// brings the victory plane down onto the runway on a dolly cart, followed
// by a chase camera and, from the touchdown, watched by a roll-out camera
// beside the runway that the sequence's timeline cuts to. A course line with scrolling arrows joins the
// runway end, the rings and the finish.
//
// Without the tutorial the course's dolly track (inactive until the level
// controller switches it on) flies a camera from above the apron down the
// runway and through the first ring, with the HUD hidden until half a
// second after its cart arrives.
#include <string>
#include <vector>

#include "engine/core/ObjectTemplate.h"
#include "engine/math/Types.h"

namespace content {
class ContentLibrary;
struct CourseData;
}  // namespace content

namespace content::game {

inline constexpr const char* kIntroTrackName = "Intro Track";
inline constexpr const char* kIntroCartName = "Intro Cart";
inline constexpr const char* kLandingName = "Landing";
inline constexpr const char* kLandingCartName = "Landing Cart";
inline constexpr const char* kFinishName = "Finish";
inline constexpr const char* kCourseLineName = "Course Line";

// The course built from a level's course data; the root stands at the world
// origin. Without landing data the course has no landing sequence.
eng::TemplateRef makeCourse(const std::string& name, const CourseData& course, const ContentLibrary& library);

// Points of a smooth curve (Catmull-Rom) through `points`, `perSegment`
// samples per segment, ends included.
std::vector<eng::Vec3> smoothPath(const std::vector<eng::Vec3>& points, int perSegment);

}  // namespace content::game
