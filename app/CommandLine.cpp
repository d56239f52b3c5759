#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <sstream>

namespace app {

ParseResult parseCommandLine(const std::vector<std::string>& args) {
    Options o;
    CLI::App cli{"Skyrace - an arcade flying game: walk to your plane, board it and race the AI through the check points."};
    cli.set_help_flag("-h,--help", "Show this help and exit");
    cli.add_flag("--headless", o.headless, "Run without a window or sound device, with a fixed frame time");
    cli.add_flag("--autoplay", o.autoplay, "Let the autoplay bot play the level as a player would (in the window, or with --headless without one)");
    cli.add_option("--autoplay-strategy", o.autoplayStrategy, "Autoplay: 'race' flies at once; 'wait-for-ai' waits until an AI plane has finished")
        ->check(CLI::IsMember({"race", "wait-for-ai"}));
    cli.add_option("--frames", o.frames, "Number of frames to run, then exit")->check(CLI::Range(1, 100000000));
    cli.add_option("--seed", o.seed, "Seed of the random source");
    cli.add_option("--data-dir", o.dataDir, "Folder for the saved settings and the analytics log");
    cli.add_option("--scene", o.scene, "Start in this scene (name or build index) instead of build index 0");
    cli.add_option("--content-dir", o.contentDir, "Folder of the game's data files (default: the content folder beside the program)");
    cli.add_option("--level", o.level, "Level of the gameplay scene to play (its index in the scene's level list)")->check(CLI::Range(0, 1000));
    cli.add_flag("--list-scenes", o.listScenes, "Print the scenes of the build list (index, name) and exit");
    cli.add_option("--screenshot", o.screenshot, "Windowed: save a PNG screenshot to FILE after --screenshot-frame frames");
    cli.add_option("--screenshot-frame", o.screenshotFrame, "Frame after which --screenshot is taken")->check(CLI::Range(1, 100000000));
    cli.add_option("--remote-config", o.remoteConfigUrl, "Address (http://host:port/path) of the remote configuration");
    auto* net = cli.add_option("--network", "Override the network reachability probe: 'on' or 'off'")
                    ->check(CLI::IsMember({"on", "off"}));
    cli.add_option("--admob-latency", o.admobLatency, "Desktop AdMob: seconds until a load completes")->check(CLI::NonNegativeNumber);
    cli.add_option("--admob-fill", o.admobFill, "Desktop AdMob: share of loads that fill, 0..1")->check(CLI::Range(0.0, 1.0));
    cli.add_option("--max-latency", o.maxLatency, "Desktop AppLovin MAX: seconds until a load completes")->check(CLI::NonNegativeNumber);
    cli.add_option("--max-fill", o.maxFill, "Desktop AppLovin MAX: share of loads that fill, 0..1")->check(CLI::Range(0.0, 1.0));
    cli.add_option("--ad-duration", o.adDuration, "Desktop ads: seconds a full-screen ad runs")->check(CLI::PositiveNumber);

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    if (!reversed.empty()) reversed.pop_back();  // program name
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return {std::nullopt, 0, cli.help()};
    } catch (const CLI::ParseError& e) {
        std::ostringstream msg;
        msg << "skyrace: " << e.what() << "\nRun with --help for the options.";
        return {std::nullopt, 2, msg.str()};
    }
    if (net->count() > 0) o.networkReachable = net->as<std::string>() == "on";
    return {o, 0, {}};
}

std::string resolveDataDir(const Options& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/skyrace";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/skyrace";
    return "skyrace-data";
}

}  // namespace app
