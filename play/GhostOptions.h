#pragma once
// What the composition root tells the ghost components, handed over as an
// engine service (engine.service<GhostOptions>()): where the best runs are
// kept, whether to show and to record them, and the content hash that a kept
// track must match (a track flown on other level data is ignored). No
// service: no ghost is shown or kept.
#include <cstdint>
#include <filesystem>

namespace play {

struct GhostOptions {
    std::filesystem::path folder;   // <data directory>/ghosts
    std::uint64_t contentHash = 0;
    bool show = true;    // false: --no-ghost (the "ShowGhost" setting is read at each level start)
    bool record = true;  // false while a replay plays: it only repeats a run already kept
};

}  // namespace play
