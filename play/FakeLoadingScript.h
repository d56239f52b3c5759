#pragma once
// A timed loading panel that loads nothing: while its object is shown the
// bar fills in Loading_Dely seconds of real time (so it also fills while the
// game is paused) and the text shows the whole percentage followed by "%";
// half a second of real time after the bar is full it empties the bar and
// hides its own object. Hiding it hides the MREC.
//
// ChangeScene is there for designers' bindings only: it starts a held-back
// load of the neighbouring scene that nothing ever releases. It never
// replaces a load already under way, and a later load simply replaces it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace eng {
class SceneLoad;
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace eng

namespace play {

class FakeLoadingScript : public eng::Component {
public:
    // Fields in declared order.
    eng::Handle<eng::ui::Slider> Loading_Slider;  // found on the panel when it is shown
    bool Istrue = false;
    float Loading_Dely = 0.0f;  // seconds of real time for a full bar (set by the scene builder)
    eng::Handle<eng::ui::Text> PercentageText;
    std::shared_ptr<eng::SceneLoad> scene;

    void onEnable() override;
    void onFrameTick() override;
    void onDisable() override;

    void Start_Slider();
    eng::Routine Reset_Slider();
    void ChangeScene();

private:
    bool resetting_ = false;
};

}  // namespace play
