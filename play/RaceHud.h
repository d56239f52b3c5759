#pragma once
// The race read-outs of the HUD, every late tick from the race standings:
// "RING 3/6" (the ring flown for next, or a finish prompt once every ring is
// passed), the place among all planes and the run's time; the next ring's
// look on the course (its colour, size and pulse, given to the course's
// NextRingHighlight); the short finish moment (FINISH with the time and
// place) that shows between the finish and the result panel, on an overlay
// of its own so that it stays while a camera sequence hides the HUD; and the
// place and time on the result panels.
//
// Texts are formats with {0} and {1} for the values.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/DrawList2D.h"

namespace eng {
class SceneObject;
namespace ui {
class Text;
}
}  // namespace eng

namespace play {

class RaceStandings;

class RaceHud : public eng::Component {
public:
    struct Texts {
        std::string ring = "RING {0}/{1}";
        std::string ringFinish = "FINISH GATE!";
        std::string place = "POS {0}/{1}";
        std::string time = "{0}";
        std::string finishPlace = "PLACE {0} OF {1}";
        std::string resultPlace = "PLACE {0}/{1}";
        std::string resultTime = "TIME {0}";
    };
    struct RingLook {
        eng::Color nextColor{1.0f, 0.2f, 0.75f, 1.0f};
        eng::Color restColor{0.9f, 0.9f, 0.95f, 1.0f};
        float nextScale = 1.3f;
        float pulse = 0.08f;
        float pulseSpeed = 5.0f;
        bool glow = true;
    };

    // "{0}" and "{1}" of `format` replaced by the values.
    static std::string fill(const std::string& format, const std::string& first, const std::string& second = {});
    // m:ss.t, e.g. 72.34 s -> "1:12.3" (tenths truncated, so the clock never runs ahead).
    static std::string clock(double seconds);

    eng::Handle<RaceStandings> standings;
    eng::Handle<eng::ui::Text> RingText;
    eng::Handle<eng::ui::Text> PlaceText;
    eng::Handle<eng::ui::Text> TimeText;
    eng::Handle<eng::SceneObject> FinishMoment;
    eng::Handle<eng::ui::Text> FinishTimeText;
    eng::Handle<eng::ui::Text> FinishPlaceText;
    std::vector<eng::Handle<eng::ui::Text>> ResultPlaceTexts;
    std::vector<eng::Handle<eng::ui::Text>> ResultTimeTexts;
    Texts texts;
    RingLook ringLook;
    float finishDelay = 0.2f;
    float finishDuration = 4.3f;

    // Seconds since the player crossed the finish; negative before.
    float sinceFinish() const { return sinceFinish_; }

    void onLateTick() override;

private:
    void styleRings();
    void showResult();

    eng::Handle<eng::Component> styledCourse_;
    float sinceFinish_ = -1.0f;
    bool resultWritten_ = false;
};

}  // namespace play
