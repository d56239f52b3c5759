#pragma once
// The persistent scene loader. It sits below play/ and meta/ because level
// selection (meta) loads the level scenes through it as the HUD (play) does.
// Every scene change but the direct reload of the Restart button goes through it: it shows its loading panel, loads the
// scene with activation held back while its bar and percentage follow the
// progress, shows "100 %" for 4 s of real time once the load waits at 90 %,
// then asks for an interstitial (except on the app's first load, which only
// takes the splash skip it shares with AdsCalling) and releases the scene.
// A load by name also hides the banner and shows an MREC at the bottom left
// while it runs, and hides the MREC again before the interstitial.
//
// It works in real time, so a paused game (time scale 0) can still leave.
// One load at a time: a request while one runs is refused with a debug line,
// since two loads racing would activate their scenes out of order. A load of
// its own that something else replaced in the engine ends the pass (panel
// hidden) instead of waiting for ever.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Handle.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Routine.h"

namespace eng {
class Engine;
class SceneLoad;
class SceneObject;
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace eng

namespace play {

class SceneLoader : public eng::Component {
public:
    static inline eng::AppStatic<eng::Handle<SceneLoader>> instance;

    // Fields in declared order (set by the scene builder).
    eng::EventList WillCallOnLoading;  // for designers' bindings; nothing raises it
    eng::Handle<eng::SceneObject> LoadingPanel;
    eng::Handle<eng::ui::Slider> LoadingSlider;
    eng::Handle<eng::ui::Text> PersentageText;
    std::shared_ptr<eng::SceneLoad> _asyncOp;

    void onCreate() override;
    void onDisable() override;

    void ReloadScene();
    void LoadSceneNo(int index);
    void LoadSceneNo(const std::string& name);
    eng::Routine AsynchronousLoad(int index);
    eng::Routine AsynchronousLoad(std::string name);

    // A loading pass is running (from its request until its scene is shown).
    bool isLoading() const { return running_; }

    // For callers that must leave the scene even where no loader exists (a
    // scene started on its own from the command line): through the loader
    // when there is one, straight through the engine otherwise.
    static void reloadActive(eng::Engine& engine);
    static void loadByName(eng::Engine& engine, const std::string& name);
    static void loadByIndex(eng::Engine& engine, int index);

private:
    eng::Routine pass(bool byName, int index, std::string name);
    void endPass(std::uint64_t id);
    bool refuse(const std::string& what) const;
    void showProgress(float progress);

    bool running_ = false;
    std::uint64_t passes_ = 0;  // the newest pass owns the panel
};

}  // namespace play
