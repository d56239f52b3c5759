/*
 * Drives an engine from a recording. The constructor puts the recorded clock, screen size and
 * remote configuration in place. After that each beginFrame hands out one frame: screen changes
 * first, then inputs, then due fetches, and last the frame's length. The cursors only move
 * forward, which relies on the lists being in frame order, so one player plays its file once.
 */
#include "app/ReplayPlayer.h"

#include "app/ReplayRemoteConfig.h"
#include "app/ReplayWallClock.h"
#include "engine/core/Engine.h"

namespace app {

// The file is kept by reference, here and in the clock, so it must outlive both.
ReplayPlayer::ReplayPlayer(eng::Engine& engine, const ReplayFile& file)
    : engine_(engine),
      input_(engine.system<eng::InputSystem>()),
      file_(file),
      clock_(std::make_shared<ReplayWallClock>(file.wallClock, file.run.timeZone)) {
    engine_.setService<eng::WallClock>(clock_);
    eng::ScreenSize& s = engine_.screen();
    s.width = file_.run.screenWidth;
    s.height = file_.run.screenHeight;
    s.dpiScale = file_.run.dpiScale;
    if (input_) input_->setObserver(this);
    if (auto* remote = engine_.service<remoteconfig::RemoteConfigService>()) {
        remote_ = std::make_shared<ReplayRemoteConfig>(*remote, file_, engine_.dispatch());
        engine_.setService<remoteconfig::RemoteConfigService>(remote_);
    }
}

ReplayPlayer::~ReplayPlayer() {
    if (input_) input_->setObserver(nullptr);
    if (remote_) remote_->stop();
}

std::size_t ReplayPlayer::clockOverruns() const { return clock_->overruns(); }

void ReplayPlayer::feed(const ReplayInput& in) {
    using K = eng::InputChange::Kind;
    // Pointer ids pass through this lookup too, but the pointer cases never use the name. An index
    // outside the list gives an empty name instead of reading past the end.
    const std::string_view name =
        in.id >= 0 && static_cast<std::size_t>(in.id) < file_.names.size() ? std::string_view(file_.names[static_cast<std::size_t>(in.id)]) : std::string_view();
    const eng::Vec2 at(in.x, in.y);
    switch (in.kind) {
        case K::KeyDown: input_->pressKey(name); break;
        case K::KeyUp: input_->releaseKey(name); break;
        case K::PointerDown: input_->pointerDown(in.id, at); break;
        case K::PointerMove: input_->pointerMove(in.id, at); break;
        case K::PointerUp: input_->pointerUp(in.id, at); break;
        case K::PointerCancel: input_->pointerCancel(in.id); break;
        case K::PadAxis: input_->setGamepadAxis(in.axis, in.x); break;
        case K::PadDown: input_->pressGamepadButton(name); break;
        case K::PadUp: input_->releaseGamepadButton(name); break;
        case K::Focus: input_->setFocus(in.x != 0.0f); break;
    }
}

double ReplayPlayer::beginFrame() {
    if (finished()) return 0.0;
    const auto frame = static_cast<std::uint32_t>(frame_);
    while (nextScreen_ < file_.screens.size() && file_.screens[nextScreen_].frame <= frame) {
        const ReplayScreen& r = file_.screens[nextScreen_++];
        engine_.screen() = {r.width, r.height, r.dpiScale};
    }
    // admit() answers with this flag, so the input system takes calls only while this loop runs.
    feeding_ = true;
    while (nextInput_ < file_.inputs.size() && file_.inputs[nextInput_].frame <= frame) {
        if (input_) feed(file_.inputs[nextInput_]);
        ++nextInput_;
    }
    feeding_ = false;
    // Must come before frame_ moves on, since fetches are matched against the frame about to be
    // stepped.
    if (remote_) remote_->deliver(frame_);
    // With three frames recorded, the third call returns frameSeconds[2] and leaves frame_ at 3,
    // which makes finished() true.
    return file_.frameSeconds[frame_++];
}

void ReplayPlayer::step() {
    if (finished()) return;
    engine_.advance(beginFrame());
}

}  // namespace app
