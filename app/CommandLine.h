#pragma once
// The skyrace command line: what to run (windowed, headless, autoplay), for
// how long, with which seed, data directory and first scene.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool autoplay = false;
    bool listScenes = false;
    int frames = -1;  // headless: -1 runs the default length; windowed: until closed
    unsigned seed = 1;
    std::string dataDir;  // empty: $XDG_DATA_HOME/skyrace or ~/.local/share/skyrace
    std::string scene;    // name or build index; empty: build index 0
    std::string contentDir;  // empty: found beside the program
    int level = 0;           // the gameplay scene's level (GameManager::Level)
    std::string screenshot;
    int screenshotFrame = 30;
    std::string remoteConfigUrl;
    std::optional<bool> networkReachable;  // overrides the probe
    // Desktop ad networks: load latency in seconds and fill rate 0..1.
    double admobLatency = 0.8, admobFill = 0.9;
    double maxLatency = 1.0, maxFill = 0.9;
    double adDuration = 5.0;
    std::string autoplayStrategy = "race";  // one of autoplayStrategyNames()
    bool gles = false;  // windowed: draw on an OpenGL ES 3.0 context (the phone's graphics path)
    int soakSeconds = 0;   // headless autoplay: play levels in a loop for this much game time
    int soakEvery = 10;    // runs between two counter lines of the soak
    std::string autoplaySkill = "good";  // a set of bot/skills.json
    int campaignLevels = 0;  // autoplay campaign: levels to play (0: all)
    std::vector<std::string> printSettings;  // keys to print from the saved settings, then exit
    std::string recordFile;  // --record: write the run as a replay (relative: in the data directory)
    std::string replayFile;  // --replay: play this replay instead of a player or the bot
    bool noGhost = false;    // --no-ghost: no ghost plane, whatever the setting
};

struct ParseResult {
    std::optional<Options> options;  // empty: exit with `exitCode`
    int exitCode = 0;
    std::string message;  // help text or error, for stdout/stderr
};

ParseResult parseCommandLine(const std::vector<std::string>& args);

// The names --autoplay-strategy takes (AutoplayBot::strategyNamed reads them).
const std::vector<std::string>& autoplayStrategyNames();

// The folder for saved data: the option when given, else the desktop default.
std::string resolveDataDir(const Options& options);

}  // namespace app
