#pragma once
// Shows the tutorial page of the overlay's animator state: the overlay's
// animator (on this object) has one state per page, named "Page 0" ..
// "Page 7", entered when its int parameter "Tutorial" takes that value; this
// component activates the page object of the current state and hides the
// others, every late tick (after the animator has taken its transitions).
// While any of `coveredBy` shows (the pause panel, the finish moment, the
// result panels), no page shows: the card would read through them as if it
// were part of them. The tutorial itself goes on underneath.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class Animator;
class SceneObject;
}  // namespace eng

namespace play {

class TutorialPages : public eng::Component {
public:
    static std::string stateName(int page);  // "Page 3"

    std::vector<eng::Handle<eng::SceneObject>> pages;  // index = page number
    std::vector<eng::Handle<eng::SceneObject>> coveredBy;

    // The page shown, or -1 when the animator is in no page state.
    int shownPage() const { return shown_; }

    void onCreate() override;
    void onLateTick() override;

private:
    void show();

    eng::Handle<eng::Animator> animator_;
    int shown_ = -1;
};

}  // namespace play
