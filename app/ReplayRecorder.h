#pragma once
// Records a run as it plays: watches the input system (every injection call,
// from the SDL bridge and the autoplay bot alike), takes each frame's length
// and the screen size from the step hook, the wall clock's readings through
// the ReplayWallClock it installs, and the remote configuration's answers
// through a ReplayRemoteConfig put in front of the real service. Steady state allocates nothing
// beyond the amortised growth of its lists: key and button names are kept
// once and referred to by index.
#include <filesystem>
#include <memory>
#include <string>

#include "app/ReplayFile.h"

namespace eng {
class Engine;
class InputSystem;
}  // namespace eng

namespace app {

class ReplayRemoteConfig;

class ReplayRecorder final : public eng::InputObserver {
public:
    // `setup` holds the run's set-up, saved state and content hash; the
    // recorder fills in the rest. Call before the first scene loads.
    ReplayRecorder(eng::Engine& engine, ReplayFile setup);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Before each step, with the seconds the step will advance.
    void beginFrame(double seconds);
    bool admit(const eng::InputChange& change) override;

    // Writes what was recorded with the run's summary line.
    bool save(const std::filesystem::path& file, const std::string& summary, std::string& error);

    const ReplayFile& recording() const { return file_; }

private:
    std::int32_t nameIndex(std::string_view name);

    eng::Engine& engine_;
    eng::InputSystem* input_ = nullptr;
    ReplayFile file_;
    std::shared_ptr<ReplayRemoteConfig> remote_;
};

}  // namespace app
