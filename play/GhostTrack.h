#pragma once
// The best finished run of a level as the ghost flies it: the player plane's
// pose sampled every kSampleSeconds of game time from the level's first
// frame to the finish, and the garage plane it was flown with.
//
// File (little-endian), <ghost folder>/<scene>-<level>.ghost:
//   "SKYGHOST", u32 version (1), u64 content hash, f64 finish seconds,
//   i32 plane number, u32 sample count, then per sample
//   u8 visible, f32 x y z, f32 quaternion w x y z.
// A file of another version, another content hash or a bad shape is
// ignored with a log line (the next win replaces it); it never stops a run.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Types.h"

namespace play {

struct GhostPose {
    eng::Vec3 position{0.0f};
    eng::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool visible = false;
};

class GhostTrack {
public:
    static constexpr std::uint32_t kVersion = 1;
    static constexpr double kSampleSeconds = 0.05;
    static constexpr std::uint32_t kMaxSamples = 20u * 60u * 60u;  // an hour of flight

    std::uint64_t contentHash = 0;
    double finishSeconds = 0.0;
    int plane = 0;
    std::vector<GhostPose> poses;

    // The file of a level's ghost in `folder`; the scene name is cut down to
    // letters, digits and '-', so no name can lead outside the folder.
    static std::filesystem::path fileFor(const std::filesystem::path& folder, const std::string& scene, int level);

    // Writes to a temporary file beside it, then renames, so a crash never
    // leaves half a ghost. False with the reason in `error`.
    bool save(const std::filesystem::path& file, std::string& error) const;
    // Empty, with the reason in `error`, when the file is missing, unreadable,
    // of another version or content hash, or malformed.
    static std::optional<GhostTrack> load(const std::filesystem::path& file, std::uint64_t contentHash, std::string& error);

    // The pose `seconds` after the level's first frame, between the two
    // nearest samples; not visible past the finish.
    GhostPose at(double seconds) const;
};

}  // namespace play
