/*
 * Turns the scene files of the menu and the splash into plain data and fails at the first thing
 * that is wrong. readMenu checks the top-level keys, loads the texts from the separate file named
 * there, and reads texts, colours and rectangles through readKeyed, which holds them against the
 * required lists. Clips and the pulse animation are checked through the caller's callbacks, so the
 * reader needs no audio or animation system. readSplash handles its smaller file on its own.
 */
#include "content/menu/MenuDataReader.h"

#include <algorithm>
#include <set>

#include "content/common/SceneEnvironment.h"
#include "engine/data/DataError.h"
#include "engine/data/DataNode.h"

namespace content {

namespace {

using eng::DataErrorKind;
using eng::DataNode;

constexpr double kCanvas = 4000.0;  // no rectangle lies further out on the reference canvas

bool listed(const std::vector<std::string>& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

// An object of entries by key: each key must be one of `required`, and each
// of `required` must be there.
template <class T, class Read>
std::map<std::string, T> readKeyed(const DataNode& node, const std::vector<std::string>& required, const char* what, Read read) {
    // The two loops together demand exactly the required set. With a and b required, a file
    // holding a and c fails on c as unknown, and one holding only a fails on b as missing. Unknown
    // keys are looked for first, so a misspelt key is reported at its own place and not as a
    // missing field.
    if (!node.json().is_object()) node.fail(DataErrorKind::WrongType, std::string("expected an object of ") + what + " by key");
    std::map<std::string, T> out;
    for (const auto& [key, value] : node.json().items()) {
        if (!listed(required, key)) node.at(key).fail(DataErrorKind::UnknownKey, "unknown key '" + key + "' (not one of the menu's " + what + ")");
        out.emplace(key, read(node.at(key)));
    }
    for (const std::string& key : required)
        if (!out.count(key)) node.fail(DataErrorKind::MissingField, "missing field '" + key + "'");
    return out;
}

// Reads exactly two numbers, with one pair of limits serving both x and y.
eng::Vec2 vec2(const DataNode& n, double min, double max) {
    const std::vector<float> v = n.asNumbers(2, 2, min, max);
    return {v[0], v[1]};
}

// Anchors are fractions from 0 to 1, positions may be negative, and sizes are at least 1. The font
// is optional: its fallback of 0 lies outside the accepted 1 to 400, so 0 can only mean that none
// was given, and the screens test for that before using it.
MenuRect readRect(const DataNode& n) {
    n.expectObject({"anchor", "at", "size", "font"});
    MenuRect r;
    r.anchor = vec2(n.at("anchor"), 0.0, 1.0);
    r.at = vec2(n.at("at"), -kCanvas, kCanvas);
    r.size = vec2(n.at("size"), 1.0, kCanvas);
    r.font = n.number("font", 1.0, 400.0, 0.0f);
    return r;
}

}  // namespace

// The list binds both ways: a key added here must also be added to the texts file, and the
// reverse, or loading fails. It is built once, at the first call, and returned by reference.
const std::vector<std::string>& MenuDataReader::requiredTexts() {
    static const std::vector<std::string> list = {
        "title", "subtitle", "play", "garage", "dailyReward", "settings", "rateUs", "moreGames", "coinPlus", "nitroOffer",
        "freeCoins", "getMoreCoinsTitle", "getMoreCoinsText", "watchAd", "noThanks", "congratulationTitle",
        "congratulationText", "ok", "rewardCoinsTitle", "rewardCoinsText", "levelsTitle", "levelsBack", "home", "locked",
        "current", "unlockLevel", "garageTitle", "next", "prev", "buy", "select", "back", "adsCounter", "paint", "topSpeed",
        "acceleration", "handling", "notEnoughTitle", "notEnoughText", "getCoins", "dailyTitle", "dailyText", "day",
        "claimTitle", "claim", "doubleReward", "later", "close", "settingsTitle", "music", "sound", "invertPitch", "on", "off",
        "rateTitle", "rateText", "fakePanelTitle"};
    return list;
}

const std::vector<std::string>& MenuDataReader::requiredColors() {
    static const std::vector<std::string> list = {"background", "backgroundLow", "header", "coins", "nitro", "locked", "current",
                                                  "starOn", "starOff", "bar", "card", "dim"};
    return list;
}

// A rectangle that a screen looks up by name belongs in this list, since the check against it is
// what ensures that the rectangle is there.
const std::vector<std::string>& MenuDataReader::requiredLayout() {
    static const std::vector<std::string> list = {
        "header.coins", "header.coinPlus", "header.nitros",
        "main.title", "main.subtitle", "main.play", "main.garage", "main.daily", "main.settings", "main.rateUs", "main.moreGames",
        "main.nitroOffer", "main.freeCoins",
        "popup.panel", "popup.title", "popup.text", "popup.amount", "popup.confirm", "popup.dismiss", "popup.single",
        "levels.title", "levels.scroll", "levels.back", "levels.home",
        "level.number", "level.stars", "level.state", "level.reward",
        "garage.title", "garage.view", "garage.name", "garage.prev", "garage.next", "garage.bars", "garage.price", "garage.buy",
        "garage.adsCounter", "garage.select", "garage.paint", "garage.paintText", "garage.back",
        "daily.panel", "daily.title", "daily.text", "daily.day", "daily.days", "daily.close", "daily.claimPanel", "claim.confirm", "claim.double", "claim.later",
        "settings.title", "settings.panel", "settings.music", "settings.sound", "settings.invert", "settings.close",
        "rate.stars", "fake.bar", "fake.percentage"};
    return list;
}

MenuSceneData MenuDataReader::readMenu(const eng::DataDocument& doc,
                                       const std::function<eng::DataDocument(const std::string&)>& load,
                                       const std::function<bool(const std::string&)>& hasController,
                                       const std::function<bool(const std::string&)>& hasClip) {
    const DataNode root = doc.root();
    root.expectObject({"texts", "colors", "music", "effects", "buttonSound", "dailyRewards", "fakePanelSeconds", "levelButtons",
                       "layout"});
    MenuSceneData m;
    m.file = doc.file();
    m.textsFile = root.text("texts");
    {
        // The texts are copied out as strings, so the loaded document can go at the end of this
        // block.
        const eng::DataDocument texts = load(m.textsFile);
        m.texts = readKeyed<std::string>(texts.root(), requiredTexts(), "texts", [](const DataNode& n) { return n.asText(); });
    }
    m.colors = readKeyed<eng::Color>(root.at("colors"), requiredColors(), "colours",
                                     [](const DataNode& n) { return SceneEnvironment::readColor(n); });
    m.layout = readKeyed<MenuRect>(root.at("layout"), requiredLayout(), "rectangles", readRect);

    for (const DataNode& n : root.list("music", 0, 16)) {
        n.expectObject({"clip", "automatic"});
        MenuMusic music{n.text("clip"), n.flag("automatic", true)};
        if (!hasClip(music.clip)) n.at("clip").fail(DataErrorKind::Invalid, "no sound '" + music.clip + "' in the game");
        m.music.push_back(std::move(music));
    }
    // Gathered only to check buttonSound below. The set drops repeated names, but m.effects still
    // keeps every entry in file order.
    std::set<std::string> names;
    for (const DataNode& n : root.list("effects", 0, 64)) {
        n.expectObject({"name", "clip"});
        MenuEffect effect{n.text("name"), n.text("clip")};
        if (!hasClip(effect.clip)) n.at("clip").fail(DataErrorKind::Invalid, "no sound '" + effect.clip + "' in the game");
        names.insert(effect.name);
        m.effects.push_back(std::move(effect));
    }
    // Has to follow the effects loop, which fills names. It also means that an empty effects list
    // is refused here, although the list itself may have zero entries.
    m.buttonSound = root.text("buttonSound");
    if (!names.count(m.buttonSound))
        root.at("buttonSound").fail(DataErrorKind::Invalid, "no effect named '" + m.buttonSound + "' in \"effects\"");

    // At least one reward is required, so the daily screen has a day to show; the limits are 31
    // days and 1000000 per day.
    for (const DataNode& n : root.list("dailyRewards", 1, 31)) m.dailyRewards.push_back(n.asInt(1, 1000000));
    m.fakePanelSeconds = root.number("fakePanelSeconds", 0.1, 30.0);

    const DataNode buttons = root.at("levelButtons");
    buttons.expectObject({"size", "gap", "pulse"});
    m.levelButtonSize = vec2(buttons.at("size"), 40.0, 1000.0);
    m.levelButtonGap = buttons.number("gap", 0.0, 1000.0);
    m.levelPulse = buttons.text("pulse");
    // Checked while reading, so a wrong name is reported at its place in the file and not when the
    // level buttons ask for the controller.
    if (!hasController(m.levelPulse))
        buttons.at("pulse").fail(DataErrorKind::Invalid, "no animator controller '" + m.levelPulse + "' (anim/" + m.levelPulse + ".json)");
    return m;
}

// Only the subtitle has a fallback, an empty text. The name in next is taken as it stands; whether
// such a scene exists is not decided here.
SplashSceneData MenuDataReader::readSplash(const eng::DataDocument& doc) {
    const DataNode root = doc.root();
    root.expectObject({"background", "title", "subtitle", "seconds", "next"});
    SplashSceneData s;
    s.file = doc.file();
    s.background = SceneEnvironment::readColor(root.at("background"));
    s.title = root.text("title");
    s.subtitle = root.text("subtitle", "");
    s.seconds = root.number("seconds", 0.5, 30.0);
    s.next = root.text("next");
    return s;
}

}  // namespace content
