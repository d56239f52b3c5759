/*
 * Each late tick turns the standings into label text through the fill and clock helpers. Ring
 * styling comes first and does not depend on the race running; the rest stops when it is not,
 * leaving the labels as they were. The result texts are written once, when the manager's game
 * status goes off, while a separate timer started by the finish opens and closes the finish
 * moment.
 */
#include "play/RaceHud.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "play/GameManager.h"
#include "play/NextRingHighlight.h"
#include "play/RaceStandings.h"
#include "shared/GameLevel.h"

namespace play {

namespace {

void setText(const eng::Handle<eng::ui::Text>& label, const std::string& text) {
    // Only a change is written: a label lays its text out again when it changes.
    if (eng::ui::Text* t = label.get(); t && t->text != text) t->text = text;
}

}  // namespace

// A single pass over the format, so braces inside an inserted value are not expanded. "{0}/{1}"
// with 2 and 5 gives "2/5"; any other brace text is copied as it is.
std::string RaceHud::fill(const std::string& format, const std::string& first, const std::string& second) {
    std::string out;
    out.reserve(format.size() + first.size() + second.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' && (format[i + 1] == '0' || format[i + 1] == '1')) {
            out += format[i + 1] == '0' ? first : second;
            i += 2;
        } else {
            out += format[i];
        }
    }
    return out;
}

std::string RaceHud::clock(double seconds) {
    // Rounds down to whole tenths; the small addition keeps a product that lands just under a
    // whole number from losing a tenth. 65.04 seconds gives 650 tenths and shows as 1:05.0. Zero
    // and negative times show as 0:00.0.
    const long long tenths = seconds > 0.0 ? static_cast<long long>(std::floor(seconds * 10.0 + 1e-6)) : 0;
    const long long minutes = tenths / 600;
    const long long secs = (tenths / 10) % 60;
    std::string out = std::to_string(minutes) + ":";
    if (secs < 10) out += "0";
    out += std::to_string(secs) + "." + std::to_string(tenths % 10);
    return out;
}

void RaceHud::styleRings() {
    const GameManager* gm = GameManager::instance.get();
    GameLevel* level = gm ? gm->CurrentGameLevel.get() : nullptr;
    // Each level is styled once. It is remembered even when it has no highlight component, so the
    // look-up is not repeated every tick.
    if (!level || styledCourse_.get() == level) return;
    styledCourse_ = level;
    if (NextRingHighlight* h = level->getComponent<NextRingHighlight>()) {
        h->nextColor = ringLook.nextColor;
        h->restColor = ringLook.restColor;
        h->nextScale = ringLook.nextScale;
        h->pulse = ringLook.pulse;
        h->pulseSpeed = ringLook.pulseSpeed;
        h->glow = ringLook.glow;
    }
}

void RaceHud::showResult() {
    // Dereferenced without a test: the caller has already checked the handle.
    const RaceStandings& race = *standings;
    const std::string place = fill(texts.resultPlace, std::to_string(race.place()), std::to_string(race.planes()));
    const std::string time = fill(texts.resultTime, clock(race.runTime()));
    for (const auto& t : ResultPlaceTexts) setText(t, place);
    for (const auto& t : ResultTimeTexts) setText(t, time);
    setText(FinishPlaceText, fill(texts.finishPlace, std::to_string(race.place()), std::to_string(race.planes())));
    setText(FinishTimeText, clock(race.runTime()));
}

void RaceHud::onLateTick() {
    styleRings();
    const RaceStandings* race = standings.get();
    if (!race || !race->running()) return;

    // The label names the ring being flown to, hence passed plus one: 0 of 8 shows 1. The finish
    // text takes over before it could show 9.
    if (race->ringsPassed() >= race->ringsTotal())
        setText(RingText, texts.ringFinish);
    else
        setText(RingText, fill(texts.ring, std::to_string(race->ringsPassed() + 1), std::to_string(race->ringsTotal())));
    setText(PlaceText, fill(texts.place, std::to_string(race->place()), std::to_string(race->planes())));
    setText(TimeText, fill(texts.time, clock(race->runTime())));

    // The result panels come up 5 s after the run ends, won or lost: their
    // place and time are written as it ends.
    const GameManager* gm = GameManager::instance.get();
    // This sits after the running() test, so the standings must still report running on a tick
    // where the game status is already off.
    if (!resultWritten_ && gm && !gm->GameStatus) {
        resultWritten_ = true;
        showResult();
    }
    if (race->finished()) {
        // A negative value means not finished yet. The first finished tick sets zero and later
        // ones add their time.
        if (sinceFinish_ < 0.0f) sinceFinish_ = 0.0f;
        else sinceFinish_ += time().deltaTime();
    }
    // The end is exclusive: a delay of 1 and a duration of 2 show it from 1 s until just before 3
    // s.
    const bool moment = sinceFinish_ >= finishDelay && sinceFinish_ < finishDelay + finishDuration;
    if (eng::SceneObject* m = FinishMoment.get(); m && m->activeSelf() != moment) m->setActive(moment);
}

}  // namespace play
