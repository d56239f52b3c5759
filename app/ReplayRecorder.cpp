/*
 * Fills a ReplayFile while the engine runs. The constructor notes the starting screen and zone and
 * hooks the clock, the input system and the remote configuration. From then on beginFrame opens a
 * frame by appending its length, and whatever arrives afterwards is filed under the last length
 * appended. So beginFrame has to run before the inputs and the step that belong to it.
 */
#include "app/ReplayRecorder.h"

#include <memory>

#include "app/ReplayRemoteConfig.h"
#include "app/ReplayWallClock.h"
#include "engine/core/Engine.h"

namespace app {

ReplayRecorder::ReplayRecorder(eng::Engine& engine, ReplayFile setup)
    : engine_(engine), input_(engine.system<eng::InputSystem>()), file_(std::move(setup)) {
    const eng::ScreenSize& s = engine_.screen();
    file_.run.screenWidth = s.width;
    file_.run.screenHeight = s.height;
    file_.run.dpiScale = s.dpiScale;
    auto clock = std::make_shared<ReplayWallClock>(file_.wallClock);
    // Read before the clock is moved into the engine on the next line; the pointer is empty
    // afterwards.
    file_.run.timeZone = clock->zone().name();
    engine_.setService<eng::WallClock>(std::move(clock));
    // Room for 18000 frames, five minutes at 60 fps, before the list has to grow.
    file_.frameSeconds.reserve(60 * 60 * 5);
    file_.inputs.reserve(4096);
    if (input_) input_->setObserver(this);
    if (auto* remote = engine_.service<remoteconfig::RemoteConfigService>()) {
        // file_ is not const here, so this picks the recording constructor.
        remote_ = std::make_shared<ReplayRemoteConfig>(*remote, file_);
        engine_.setService<remoteconfig::RemoteConfigService>(remote_);
    }
}

ReplayRecorder::~ReplayRecorder() {
    if (input_) input_->setObserver(nullptr);
    if (remote_) remote_->stop();
}

void ReplayRecorder::beginFrame(double seconds) {
    file_.frameSeconds.push_back(seconds);
    const eng::ScreenSize& s = engine_.screen();
    // The size to compare with is the latest change, or the set-up size while there is none. A run
    // that starts at 1280 x 720 and is 1920 x 1080 from its third frame on stores one entry, with
    // frame 2.
    const ReplayScreen last = file_.screens.empty()
                                  ? ReplayScreen{0, file_.run.screenWidth, file_.run.screenHeight, file_.run.dpiScale}
                                  : file_.screens.back();
    if (s.width != last.width || s.height != last.height || s.dpiScale != last.dpiScale)
        file_.screens.push_back({static_cast<std::uint32_t>(file_.frameSeconds.size() - 1), s.width, s.height, s.dpiScale});
}

// A linear search, fit for the few distinct names a run uses. An index stays valid because names
// are only appended.
std::int32_t ReplayRecorder::nameIndex(std::string_view name) {
    for (std::size_t i = 0; i < file_.names.size(); ++i)
        if (file_.names[i] == name) return static_cast<std::int32_t>(i);
    file_.names.emplace_back(name.substr(0, 64));
    return static_cast<std::int32_t>(file_.names.size() - 1);
}

// Returns true on every path: recording watches the input and never holds it back.
bool ReplayRecorder::admit(const eng::InputChange& change) {
    using K = eng::InputChange::Kind;
    ReplayInput in;
    // Inputs before the first step go with it.
    in.frame = file_.frameSeconds.empty() ? 0u : static_cast<std::uint32_t>(file_.frameSeconds.size() - 1);
    in.kind = change.kind;
    switch (change.kind) {
        case K::KeyDown:
        case K::KeyUp:
        case K::PadDown:
        case K::PadUp:
            if (change.name.empty() || change.name.size() > 64) return true;  // nothing a replay could name
            in.id = nameIndex(change.name);
            break;
        case K::PadAxis:
            in.axis = change.axis;
            in.x = change.value;
            break;
        case K::Focus: in.x = change.value; break;
        // The pointer kinds, which carry an id and a position.
        default:
            in.id = change.pointerId;
            in.x = change.position.x;
            in.y = change.position.y;
            break;
    }
    file_.inputs.push_back(in);
    return true;
}

// Writing leaves the recorded lists untouched, so a run can be saved again with another summary.
bool ReplayRecorder::save(const std::filesystem::path& file, const std::string& summary, std::string& error) {
    file_.summary = summary;
    return file_.write(file, error);
}

}  // namespace app
