#pragma once
// Plays a recorded run's inputs back: before each step it feeds the input
// system the calls recorded for that frame and sets the screen size the run
// had, and it hands the step its recorded length. Meanwhile it drops every
// other input call (the live window's mouse, keys and focus), so nothing
// but the recording steers the run. Installs the recording's wall clock and
// its remote configuration answers (ReplayRemoteConfig).
#include <cstddef>
#include <memory>

#include "app/ReplayFile.h"

namespace eng {
class Engine;
class InputSystem;
}  // namespace eng

namespace app {

class ReplayRemoteConfig;
class ReplayWallClock;

class ReplayPlayer final : public eng::InputObserver {
public:
    ReplayPlayer(eng::Engine& engine, const ReplayFile& file);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    bool finished() const { return frame_ >= file_.frameSeconds.size(); }
    std::size_t frame() const { return frame_; }
    std::size_t frameCount() const { return file_.frameSeconds.size(); }

    // Feeds the next frame's inputs; returns its length in seconds (0 when finished).
    double beginFrame();
    // Steps the engine through the next frame.
    void step();

    bool admit(const eng::InputChange&) override { return feeding_; }

    // Wall clock readings the run asked for beyond those recorded.
    std::size_t clockOverruns() const;

private:
    void feed(const ReplayInput& input);

    eng::Engine& engine_;
    eng::InputSystem* input_ = nullptr;
    const ReplayFile& file_;
    std::shared_ptr<ReplayWallClock> clock_;
    std::shared_ptr<ReplayRemoteConfig> remote_;
    std::size_t frame_ = 0;
    std::size_t nextInput_ = 0;
    std::size_t nextScreen_ = 0;
    bool feeding_ = false;
};

}  // namespace app
