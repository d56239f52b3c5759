#pragma once
// Where the player stands in the race, every late tick: the rings of the
// course passed, the next target (a ring, or the finish once every ring is
// passed), the run's time and the place among all planes. The place orders
// the planes by how far along the course they are: a plane that has
// finished is ahead of every plane still flying (finishers in the order they
// crossed), then the one with more rings passed, then, with as many, the one
// with less of the course left to fly (the distance to its next target plus
// the legs from there to the finish: an AI plane steers past the first ring,
// so its next target need not be the player's). The level controller's own
// position estimate (PlanePositionCheacker) is left as it is; this one is
// what the HUD shows.
//
// Sources: the level controller's course, player plane and AI planes. The
// player's rings passed are the check points switched off; an AI plane's its
// check point count. An AI plane counts as finished when it steers for the
// finish and comes within kFinishRadius of it; the player when the run ends
// as a win (only the finish line ends it so).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Types.h"

namespace eng {
class SceneObject;
}

namespace flight {
class AeroplaneAiControl;
}

namespace play {

class GameLevel;

class RaceStandings : public eng::Component {
public:
    static constexpr float kFinishRadius = 30.0f;

    struct Progress {
        int passed = 0;          // rings flown through
        float remaining = 0.0f;  // course left: to the next target, then along the legs to the finish
        int finishOrder = -1;   // 0 for the first plane over the line; -1 while flying
    };
    // 1-based place of `who` among `planes`.
    static int placeOf(const std::vector<Progress>& planes, std::size_t who);
    // Whether `a` is further along the course than `b`.
    static bool ahead(const Progress& a, const Progress& b);

    // ---- what the HUD reads ----
    bool running() const { return started_; }
    bool finished() const { return player_.finishOrder >= 0; }
    int ringsTotal() const { return ringsTotal_; }
    int ringsPassed() const { return ringsPassed_; }
    int place() const { return place_; }
    int planes() const { return planeCount_; }
    double runTime() const { return runTime_; }
    // The next ring, or the finish once every ring is passed; null before the run.
    eng::SceneObject* nextTarget() const { return nextTarget_.get(); }
    // The AI planes still in the scene.
    const std::vector<eng::Handle<eng::SceneObject>>& rivals() const { return rivals_; }

    void onLateTick() override;

private:
    void track(GameLevel& level);

    bool started_ = false;
    bool stopped_ = false;
    double runTime_ = 0.0;
    int ringsTotal_ = 0;
    int ringsPassed_ = 0;
    int place_ = 1;
    int planeCount_ = 1;
    int finishers_ = 0;
    Progress player_;
    std::vector<Progress> ai_;
    // Each AI plane's steering, found once per plane rather than every tick.
    struct AiSteering {
        const eng::SceneObject* plane = nullptr;
        eng::Handle<flight::AeroplaneAiControl> control;
    };
    std::vector<AiSteering> aiSteering_;
    eng::Handle<eng::SceneObject> nextTarget_;
    std::vector<eng::Handle<eng::SceneObject>> rivals_;
    std::vector<Progress> all_;  // kept between ticks so the late tick does not allocate
    // Where each check point stands this tick (absent: gone from the scene).
    struct Target {
        eng::Vec3 position{0.0f};
        bool there = false;
    };
    std::vector<Target> targets_;
    std::vector<float> rest_;    // course left from each target
};

}  // namespace play
