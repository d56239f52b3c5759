/*
 * Turns the program's arguments into an Options value, or into an exit code and a message when no
 * run should start. CLI11 splits the arguments, sets the flags and writes the help, while most
 * numeric options are first kept as text and converted afterwards by the strict readers, each
 * against its own range. The checks on combinations come after that, because they look at
 * converted values. The data folder is worked out separately, from the finished options and the
 * environment.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <sstream>

namespace app {

namespace {

// Option values are read whole and strictly: plain decimal only (no hex, no
// spaces, no sign where none makes sense), finite, and within the range
// named in the error.
bool wholeNumber(const std::string& text, long long lo, long long hi, long long& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    long long value = 0;
    const auto [end, ec] = std::from_chars(first, last, value, 10);
    // Parsing '12x' yields 12 but stops at the 'x', so end != last refuses it, and a number too
    // big for long long sets ec. from_chars does accept a minus sign; a negative value is refused
    // by lo, which is 0 or more in the table. out is written only on success.
    if (text.empty() || ec != std::errc() || end != last || value < lo || value > hi) return false;
    out = value;
    return true;
}

bool finiteNumber(const std::string& text, double lo, double hi, double& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    double value = 0.0;
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // from_chars also reads 'nan' and 'inf'. Both comparisons with lo and hi are false for a NaN,
    // so without the isfinite test it would pass as being in range.
    if (text.empty() || ec != std::errc() || end != last || !std::isfinite(value) || value < lo || value > hi)
        return false;
    out = value;
    return true;
}

// Prints a bound without trailing zeros, 60.0 as '60' and 0.5 as '0.5', where std::to_string would
// give '60.000000'.
std::string shown(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// One strict integer option: CLI11 fills text, and after parsing the value is checked against lo
// and hi, both allowed, and passed to store. store narrows it to the field's type, so hi must fit
// that type; 4294967295 for --seed is the largest 32-bit unsigned value.
struct IntOption {
    const char* name;
    std::string text;
    long long lo, hi;
    std::function<void(long long)> store;
};

// Like IntOption, but the targets are all doubles, so a plain pointer into Options is enough and
// no cast is needed.
struct RealOption {
    const char* name;
    std::string text;
    double lo, hi;
    double* store;
};

// Ties an option's name to its string so that a value given but empty can be refused after
// parsing.
struct TextOption {
    const char* name;
    std::string* value;
};

}  // namespace

const std::vector<std::string>& autoplayStrategyNames() {
    static const std::vector<std::string> names = {"race", "wait-for-ai", "crash", "boundary", "retry", "double-coins", "menu", "campaign", "garage"};
    return names;
}

ParseResult parseCommandLine(const std::vector<std::string>& args) {
    Options o;
    CLI::App cli{"Skyrace - an arcade flying game: walk to your plane, board it and race the AI through the check points."};
    cli.set_help_flag("-h,--help", "Show this help and exit");

    // The lambdas and pointers in these tables refer to o, and CLI11 writes into their text
    // members, so the tables stay in place until the parse and the conversion are done.
    IntOption ints[] = {
        {"--frames", {}, 1, 100000000, [&](long long v) { o.frames = int(v); }},
        {"--seed", {}, 0, 4294967295LL, [&](long long v) { o.seed = unsigned(v); }},
        {"--screenshot-frame", {}, 1, 100000000, [&](long long v) { o.screenshotFrame = int(v); }},
        {"--soak", {}, 1, 10000000, [&](long long v) { o.soakSeconds = int(v); }},
        {"--soak-every", {}, 1, 100000, [&](long long v) { o.soakEvery = int(v); }},
        {"--campaign-levels", {}, 1, 1000, [&](long long v) { o.campaignLevels = int(v); }},
    };
    RealOption reals[] = {
        {"--admob-latency", {}, 0.0, 60.0, &o.admobLatency}, {"--admob-fill", {}, 0.0, 1.0, &o.admobFill},
        {"--max-latency", {}, 0.0, 60.0, &o.maxLatency},     {"--max-fill", {}, 0.0, 1.0, &o.maxFill},
        {"--ad-duration", {}, 0.5, 300.0, &o.adDuration},
    };
    const TextOption texts[] = {
        {"--data-dir", &o.dataDir}, {"--scene", &o.scene}, {"--screenshot", &o.screenshot},
        {"--remote-config", &o.remoteConfigUrl}, {"--autoplay-skill", &o.autoplaySkill},
        {"--record", &o.recordFile}, {"--replay", &o.replayFile},
    };
    // Finds the table entry by name, so an option's text, help and check share one range. A name
    // absent from the table throws while the options are being declared, on every start and not
    // just when that option is used.
    auto intHelp = [&](const char* name) -> IntOption& {
        for (IntOption& i : ints)
            if (std::string_view(i.name) == name) return i;
        throw std::logic_error(name);
    };
    auto realHelp = [&](const char* name) -> RealOption& {
        for (RealOption& r : reals)
            if (std::string_view(r.name) == name) return r;
        throw std::logic_error(name);
    };
    auto range = [](const IntOption& i) { return " (" + std::to_string(i.lo) + ".." + std::to_string(i.hi) + ")"; };
    auto rangeReal = [](const RealOption& r) { return " (" + shown(r.lo) + ".." + shown(r.hi) + ")"; };

    cli.add_flag("--headless", o.headless, "Run without a window or sound device, with a fixed frame time");
    cli.add_flag("--autoplay", o.autoplay, "Let the autoplay bot play the level as a player would (in the window, or with --headless without one)");
    cli.add_option("--autoplay-strategy", o.autoplayStrategy,
                   "Autoplay: 'race' flies at once; 'wait-for-ai' waits until an AI plane has finished; 'crash', 'boundary', "
                   "'retry', 'double-coins' and 'menu' take the ways out of a run; 'campaign' plays every level from the start scene; 'garage' buys a plane, then wins level 1 with it")
        ->check(CLI::IsMember(autoplayStrategyNames()));
    cli.add_option("--autoplay-skill", o.autoplaySkill,
                   "Autoplay: how well the bot flies, a set of the content's bot/skills.json ('good', 'clumsy')");
    cli.add_option("--campaign-levels", intHelp("--campaign-levels").text,
                   "Autoplay campaign: stop after this many levels (default: every level)" + range(intHelp("--campaign-levels")))
        ->type_name("INT");
    cli.add_option("--frames", intHelp("--frames").text, "Number of frames to run, then exit" + range(intHelp("--frames")))->type_name("INT");
    cli.add_option("--seed", intHelp("--seed").text, "Seed of the random source" + range(intHelp("--seed")))->type_name("INT");
    cli.add_option("--data-dir", o.dataDir, "Folder for the saved settings and the analytics log");
    cli.add_option("--scene", o.scene, "Start in this scene (name or build index) instead of build index 0");
    cli.add_option("--content-dir", o.contentDir, "Folder of the game's data files (default: the content folder beside the program)");
    cli.add_option("--level", o.level, "Level of the gameplay scene to play (its index in the scene's level list)")->check(CLI::Range(0, 1000));
    cli.add_option("--print-settings", o.printSettings,
                   "Print these keys of the saved settings (in --data-dir) as one JSON object and exit")
        ->delimiter(',')
        ->type_name("KEY,...");
    cli.add_flag("--list-scenes", o.listScenes, "Print the scenes of the build list (index, name) and exit");
    cli.add_flag("--gles", o.gles, "Windowed: draw on an OpenGL ES 3.0 context (the phone's graphics path) instead of OpenGL 3.3");
    cli.add_option("--screenshot", o.screenshot, "Windowed: save a PNG screenshot to FILE after --screenshot-frame frames");
    cli.add_option("--screenshot-frame", intHelp("--screenshot-frame").text,
                   "Frame after which --screenshot is taken" + range(intHelp("--screenshot-frame")))->type_name("INT");
    cli.add_option("--remote-config", o.remoteConfigUrl, "Address (http://host:port/path) of the remote configuration");
    // No variable is bound here: the handle is read after the parse, and without the option
    // networkReachable stays unset and the probe decides.
    auto* net = cli.add_option("--network", "Override the network reachability probe: 'on' or 'off'")
                    ->check(CLI::IsMember({"on", "off"}));
    cli.add_option("--admob-latency", realHelp("--admob-latency").text,
                   "Desktop AdMob: seconds until a load completes" + rangeReal(realHelp("--admob-latency")))->type_name("NUMBER");
    cli.add_option("--admob-fill", realHelp("--admob-fill").text,
                   "Desktop AdMob: share of loads that fill" + rangeReal(realHelp("--admob-fill")))->type_name("NUMBER");
    cli.add_option("--max-latency", realHelp("--max-latency").text,
                   "Desktop AppLovin MAX: seconds until a load completes" + rangeReal(realHelp("--max-latency")))->type_name("NUMBER");
    cli.add_option("--max-fill", realHelp("--max-fill").text,
                   "Desktop AppLovin MAX: share of loads that fill" + rangeReal(realHelp("--max-fill")))->type_name("NUMBER");
    cli.add_option("--soak", intHelp("--soak").text,
                   "Headless autoplay: play the levels in a loop for SECONDS of game time, printing counters" +
                       range(intHelp("--soak")))->type_name("SECONDS");
    cli.add_option("--soak-every", intHelp("--soak-every").text, "Soak: runs between two counter lines" + range(intHelp("--soak-every")))
        ->type_name("RUNS");
    cli.add_option("--ad-duration", realHelp("--ad-duration").text,
                   "Desktop ads: seconds a full-screen ad runs" + rangeReal(realHelp("--ad-duration")))->type_name("NUMBER");

    cli.add_option("--record", o.recordFile,
                   "Record the run as a replay to FILE (a relative FILE goes in the data directory)")->type_name("FILE");
    cli.add_option("--replay", o.replayFile, "Play the replay FILE back (headless or in the window) and print its summary")
        ->type_name("FILE");
    cli.add_flag("--no-ghost", o.noGhost, "Fly without the ghost of the level's best run");

    auto refuse = [](const std::string& why) {
        return ParseResult{std::nullopt, 2, "skyrace: " + why + "\nRun with --help for the options."};
    };
    // CLI11 takes a vector of arguments in reverse order and reads it from the back. {skyrace,
    // --seed, 7} becomes {7, --seed, skyrace}, and the pop removes the program name.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    if (!reversed.empty()) reversed.pop_back();  // program name
    try {
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so it has to be caught first; otherwise asking for
        // help would end with exit code 2.
        return {std::nullopt, 0, cli.help()};
    } catch (const CLI::ParseError& e) {
        return refuse(e.what());
    }
    for (IntOption& i : ints) {
        // An option not given keeps its default from Options, which may lie outside the accepted
        // range: frames stays -1 although 1 is the lowest value one can pass.
        if (cli.count(i.name) == 0) continue;
        long long v = 0;
        if (!wholeNumber(i.text, i.lo, i.hi, v))
            return refuse(std::string(i.name) + ": '" + i.text + "' is not a whole number from " + std::to_string(i.lo) +
                          " to " + std::to_string(i.hi));
        i.store(v);
    }
    for (RealOption& r : reals) {
        if (cli.count(r.name) == 0) continue;
        if (!finiteNumber(r.text, r.lo, r.hi, *r.store))
            return refuse(std::string(r.name) + ": '" + r.text + "' is not a number from " + shown(r.lo) + " to " +
                          shown(r.hi));
    }
    // The lowest accepted --soak is 1, so a value above 0 means the option was given.
    if (o.soakSeconds > 0 && !o.headless) return refuse("--soak runs only with --headless");
    if (!o.replayFile.empty() && (o.autoplay || !o.recordFile.empty() || o.soakSeconds > 0))
        return refuse("--replay plays a recorded run; it does not go with --autoplay, --record or --soak");
    if (!o.recordFile.empty() && o.soakSeconds > 0) return refuse("--record records one run; it does not go with --soak");
    // An empty string would look like an option left out further on: an empty scene means build
    // index 0, an empty replayFile no replay.
    for (const TextOption& t : texts)
        if (cli.count(t.name) > 0 && t.value->empty()) return refuse(std::string(t.name) + ": the value is empty");
    if (net->count() > 0) o.networkReachable = net->as<std::string>() == "on";
    return {o, 0, {}};
}

std::string resolveDataDir(const Options& options) {
    // The first source that yields a folder wins, and a variable set to an empty string counts as
    // unset. With XDG_DATA_HOME=/d the result is /d/skyrace; with neither variable it is a folder
    // relative to the working directory.
    if (!options.dataDir.empty()) return options.dataDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/skyrace";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/skyrace";
    return "skyrace-data";
}

}  // namespace app
