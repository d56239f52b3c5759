#pragma once
// How a level run stands, read from the game itself (the HUD's panels and
// stars, the level controller's coins and check points): the part of the
// summary line that a replay must reproduce, whoever played.
#include <nlohmann/json.hpp>

namespace eng {
class Engine;
}

namespace app {

class RunResult {
public:
    // result ("win", "loss" or "none"), stars, coins, check_points_passed,
    // ai_finished_first and simulated_seconds.
    static nlohmann::json of(const eng::Engine& engine);
    // The keys of of(), for comparing two summaries.
    static const char* const* keys();
    static constexpr int kKeyCount = 6;
};

}  // namespace app
