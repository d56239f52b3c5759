#pragma once
// A recorded run: how it was set up, the saved state it started from, the
// length of every frame, every input call the engine's input system took,
// and every reading of the wall clock, enough to play the run again bit for
// bit (a run is deterministic for its set-up and inputs). Ad loads are
// decided by the desktop networks from their seed, latency and fill rate
// against the run's own real time, so the set-up fixes them too.
//
// File layout, all little-endian; strings are a u32 length and their bytes:
//   header   "SKYRPLAY", u32 format version (kVersion), u64 body length,
//            u64 FNV-1a 64 of the body
//   body     u64 content hash (ContentHash of the content folder played)
//            run: u32 seed, i32 level, str scene, f64 admob latency, f64
//              admob fill, f64 max latency, f64 max fill, f64 ad seconds,
//              u8 ads close themselves, u8 network reachable, str time
//              zone (TZ), i32 screen width, i32 height, f32 dpi scale
//            u32 n, n x saved setting: str key, u8 type, i64 kind,
//              i64 integer, f64 real, str bytes
//            u32 n, n x str input name (keys and buttons, by index)
//            u32 n, n x f64 frame seconds (frame i is the i-th step)
//            u32 n, n x input: u32 frame, u8 kind, u8 gamepad axis,
//              i32 pointer id or name index, f32 x, f32 y (PadAxis: x is
//              the value; Focus: x is 1 or 0)
//            u32 n, n x screen change: u32 frame, i32 width, i32 height,
//              f32 dpi scale
//            u32 n, n x i64 wall clock reading (100-ns ticks since 1970)
//            u32 n, n x u8 internet probe answer of the remote configuration
//            u32 n, n x remote configuration fetch: u32 frame it completed
//              in, u8 origin, u8 status, str error, str configuration
//              (a JSON object of scalars)
//            str summary (the recorded run's JSON summary line)
// Inputs are in the order they were taken; an input of frame i is applied
// before step i. A file of another version, with a bad checksum, a body of
// the wrong length or any field out of its range is refused whole.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/store/SettingsStore.h"

namespace app {

struct ReplayRun {
    std::uint32_t seed = 1;
    std::int32_t level = 0;
    std::string scene;
    double admobLatency = 0.8, admobFill = 0.9;
    double maxLatency = 1.0, maxFill = 0.9;
    double adSeconds = 5.0;
    bool adsCloseThemselves = true;
    bool networkReachable = false;
    std::string timeZone;  // a POSIX TZ string
    std::int32_t screenWidth = 1280, screenHeight = 720;
    float dpiScale = 1.0f;
};

struct ReplaySetting {
    std::string key;
    eng::StoredValue value;
};

struct ReplayInput {
    std::uint32_t frame = 0;
    eng::InputChange::Kind kind = eng::InputChange::Kind::KeyDown;
    eng::GamepadAxis axis = eng::GamepadAxis::LeftX;
    std::int32_t id = 0;  // pointer id, or index into names
    float x = 0.0f, y = 0.0f;
};

struct ReplayRemoteFetch {
    std::uint32_t frame = 0;
    std::uint8_t origin = 0;  // remoteconfig::ConfigOrigin
    std::uint8_t status = 0;  // remoteconfig::ConfigRequestStatus
    std::string error;
    std::string config;       // JSON object
};

struct ReplayScreen {
    std::uint32_t frame = 0;
    std::int32_t width = 0, height = 0;
    float dpiScale = 1.0f;
};

class ReplayFile {
public:
    static constexpr std::uint32_t kVersion = 1;
    static constexpr std::uint32_t kMaxFrames = 60u * 60u * 60u * 4u;  // four hours at 60 fps
    static constexpr std::uint32_t kMaxInputs = 16u * 1024u * 1024u;
    static constexpr std::uintmax_t kMaxFileBytes = 256u * 1024u * 1024u;

    std::uint64_t contentHash = 0;
    ReplayRun run;
    std::vector<ReplaySetting> settings;
    std::vector<std::string> names;
    std::vector<double> frameSeconds;
    std::vector<ReplayInput> inputs;
    std::vector<ReplayScreen> screens;
    std::vector<std::int64_t> wallClock;
    std::vector<std::uint8_t> remoteProbes;
    std::vector<ReplayRemoteFetch> remoteFetches;
    std::string summary;

    // Writes beside the file and renames, so a crash leaves the old file or
    // the new one. False with the reason in `error`.
    bool write(const std::filesystem::path& file, std::string& error) const;
    std::string encode() const;

    // Empty, with a message for the player in `error`, for a missing,
    // foreign, other-version, corrupt or truncated file.
    static std::optional<ReplayFile> read(const std::filesystem::path& file, std::string& error);
    static std::optional<ReplayFile> decode(const std::string& bytes, std::string& error);
};

}  // namespace app
