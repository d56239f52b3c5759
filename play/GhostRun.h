#pragma once
// The ghost of a level: at the level's first frame it loads the best
// finished run kept for this scene and level and, when there is one and
// ghosts are shown, puts a translucent plane of the look that flew it into
// the scene and moves it along that run every late tick. Meanwhile it samples
// the player's plane; when the player wins faster than the kept run (or
// there is none), the new run replaces it.
//
// The ghost plane is made from one of `Looks` (garage plane order) and must
// have no collider and no game component: it is only drawn, so a run with a
// ghost plays exactly as one without. Needs the GhostOptions service;
// without it the component does nothing. The ghost is shown when the options
// and the "ShowGhost" setting both allow it; runs are kept either way.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ObjectTemplate.h"
#include "play/GhostTrack.h"

namespace play {

class GhostRun : public eng::Component {
public:
    // The setting that hides ghosts: 1 (the default) shows them, 0 hides them.
    static constexpr const char* kShowGhostKey = "ShowGhost";

    std::vector<eng::TemplateRef> Looks;

    void onFirstFrame() override;
    void onLateTick() override;

    // The ghost plane flying now (null when none is shown), for tests.
    eng::SceneObject* ghost() const { return ghost_.get(); }

private:
    void sample(double elapsed);
    void finish(double elapsed);

    bool active_ = false;
    bool recording_ = false;
    double start_ = 0.0;
    std::filesystem::path file_;
    std::optional<GhostTrack> best_;
    GhostTrack current_;
    eng::Handle<eng::SceneObject> ghost_;
};

}  // namespace play
