// The replay file: everything written reads back unchanged, and bytes that
// are not a whole, current, well-formed replay are refused with a reason,
// whatever they hold.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "app/ReplayFile.h"

namespace {

using app::ReplayFile;
using Kind = eng::InputChange::Kind;

// A small recording that decode() accepts, with its parts in agreement: the tests below either
// expect it back unchanged or spoil one thing in it and expect a refusal. A new field in the
// format needs a valid value here first.
ReplayFile sample() {
    ReplayFile f;
    f.contentHash = 0x0123456789abcdefull;
    f.run.seed = 42;
    f.run.level = 1;
    f.run.scene = "Test Course";
    f.run.admobFill = 0.25;
    f.run.networkReachable = true;
    f.run.timeZone = "RPL-01:00:00";
    eng::StoredValue coins;
    coins.type = eng::StoredValue::Type::Integer;
    coins.kind = 0;
    coins.integer = 789;
    eng::StoredValue when;
    when.type = eng::StoredValue::Type::Text;
    when.kind = 2;
    when.bytes = "2026-12-25 10:00";
    f.settings = {{"TotalCurrency", coins}, {"DateTimePref", when}};
    // Keys and pad buttons refer to this list by index: the KeyDown with id 0 is "space" and the
    // PadUp with id 1 is "buttonsouth". A pointer's id is no such index, which is why 3 is valid
    // below with only two names.
    f.names = {"space", "buttonsouth"};
    f.frameSeconds = {1.0 / 60.0, 1.0 / 60.0, 0.0211};
    // Inputs are kept in frame order, and several may share a frame, as the two in frame 1 do.
    // Three frame lengths make 2 the last frame an input may name.
    f.inputs = {{0, Kind::PointerDown, eng::GamepadAxis::LeftX, 3, 100.5f, 200.25f},
                {1, Kind::KeyDown, eng::GamepadAxis::LeftX, 0, 0.0f, 0.0f},
                {1, Kind::PadAxis, eng::GamepadAxis::RightTrigger, 0, 0.75f, 0.0f},
                {2, Kind::PadUp, eng::GamepadAxis::LeftX, 1, 0.0f, 0.0f}};
    f.screens = {{2, 800, 600, 2.0f}};
    f.wallClock = {17000000000000000, 17000000000100000};
    f.summary = R"({"result":"win"})";
    return f;
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackUnchanged) {
    const ReplayFile f = sample();
    std::string error;
    // decode() gives an empty optional for a refusal and puts the reason in `error`, so the check
    // below is fatal and prints it.
    const auto back = ReplayFile::decode(f.encode(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->contentHash, f.contentHash);
    EXPECT_EQ(back->run.seed, 42u);
    EXPECT_EQ(back->run.scene, "Test Course");
    // Compared exactly, with no tolerance: a number has to come back as the same value, not a
    // rounded one.
    EXPECT_EQ(back->run.admobFill, 0.25);
    EXPECT_TRUE(back->run.networkReachable);
    EXPECT_EQ(back->run.timeZone, f.run.timeZone);
    ASSERT_EQ(back->settings.size(), 2u);
    EXPECT_EQ(back->settings[0].value.integer, 789);
    EXPECT_EQ(back->settings[1].value.bytes, "2026-12-25 10:00");
    EXPECT_EQ(back->settings[1].value.type, eng::StoredValue::Type::Text);
    EXPECT_EQ(back->names, f.names);
    EXPECT_EQ(back->frameSeconds, f.frameSeconds);  // bit for bit: the run's clock steps by them
    ASSERT_EQ(back->inputs.size(), f.inputs.size());
    // Compared field by field with the index printed, so a failure shows which input and which
    // part of it changed.
    for (std::size_t i = 0; i < f.inputs.size(); ++i) {
        EXPECT_EQ(back->inputs[i].frame, f.inputs[i].frame) << i;
        EXPECT_EQ(back->inputs[i].kind, f.inputs[i].kind) << i;
        EXPECT_EQ(back->inputs[i].axis, f.inputs[i].axis) << i;
        EXPECT_EQ(back->inputs[i].id, f.inputs[i].id) << i;
        EXPECT_EQ(back->inputs[i].x, f.inputs[i].x) << i;
        EXPECT_EQ(back->inputs[i].y, f.inputs[i].y) << i;
    }
    ASSERT_EQ(back->screens.size(), 1u);
    EXPECT_EQ(back->screens[0].width, 800);
    EXPECT_EQ(back->wallClock, f.wallClock);
    EXPECT_EQ(back->summary, f.summary);
}

TEST(ReplayFileTest, EveryCutOfAFileIsRefused) {
    const std::string bytes = sample().encode();
    // Tries each length from 0 to one byte short of the whole, so the cut falls inside the header,
    // inside a field and exactly between two fields. The last kind is the easiest to miss, because
    // everything before the cut still reads well.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        std::string error;
        EXPECT_FALSE(ReplayFile::decode(bytes.substr(0, length), error)) << length;
        EXPECT_FALSE(error.empty()) << length;
    }
}

// Bodies with a right checksum that this build would never write.
TEST(ReplayFileTest, FieldsOutOfRangeAreRefused) {
    const struct {
        const char* name;
        // A plain function pointer, which a lambda converts to only while it captures nothing.
        void (*spoil)(ReplayFile&);
    } cases[] = {
        {"name index past the names", [](ReplayFile& f) { f.inputs[1].id = 7; }},
        {"input after the last frame", [](ReplayFile& f) { f.inputs.back().frame = 3; }},
        {"inputs out of order", [](ReplayFile& f) { f.inputs[0].frame = 2; }},
        {"unknown input kind", [](ReplayFile& f) { f.inputs[0].kind = static_cast<Kind>(200); }},
        {"position not finite", [](ReplayFile& f) { f.inputs[0].x = std::numeric_limits<float>::infinity(); }},
        {"negative frame length", [](ReplayFile& f) { f.frameSeconds[1] = -0.01; }},
        {"frame length not a number", [](ReplayFile& f) { f.frameSeconds[1] = std::numeric_limits<double>::quiet_NaN(); }},
        {"no scene", [](ReplayFile& f) { f.run.scene.clear(); }},
        {"level out of range", [](ReplayFile& f) { f.run.level = -1; }},
        {"fill rate above 1", [](ReplayFile& f) { f.run.maxFill = 1.5; }},
        {"screen of no size", [](ReplayFile& f) { f.screens[0].width = 0; }},
        {"empty setting key", [](ReplayFile& f) { f.settings[0].key.clear(); }},
        {"empty input name", [](ReplayFile& f) { f.names[0].clear(); }},
    };
    for (const auto& c : cases) {
        // Every case starts from a fresh sample, so the one change made by `spoil` is the only
        // thing that can cause the refusal.
        ReplayFile f = sample();
        c.spoil(f);
        std::string error;
        // The value is spoiled before encoding, so the checksum fits the bad body and cannot be
        // what refuses it. The range checks must do that: for instance, id 7 with only two names,
        // or an input in frame 3 when the frames are 0 to 2. This needs encode() to write such
        // values as they are given.
        EXPECT_FALSE(ReplayFile::decode(f.encode(), error)) << c.name;
        // Asks for this word and not just for some error, so that a refusal for another reason
        // does not pass as a range check.
        EXPECT_NE(error.find("malformed"), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ReplayFileTest, AnotherVersionIsNamedAndTrailingBytesAreRefused) {
    std::string bytes = sample().encode();
    std::string error;
    std::string other = bytes;
    // Changes the version byte in the finished bytes and leaves the checksum as it was. The
    // refusal must still name version 2, so a reader of the message learns that the format differs
    // and not merely that the file is damaged.
    other[8] = 2;
    EXPECT_FALSE(ReplayFile::decode(other, error));
    EXPECT_NE(error.find("format version 2"), std::string::npos) << error;
    // The whole file is still there in front of the extra byte, so decode() must also check that
    // nothing is left over once it has read the last field.
    EXPECT_FALSE(ReplayFile::decode(bytes + "x", error));
}

}  // namespace
