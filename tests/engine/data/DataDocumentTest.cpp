/*
 * Checks that JSON content is read, validated and found on disk, and that each refusal is a
 * DataError with the right kind and a message that leads to the spot. Content passes through three
 * layers: DataFolder finds the folder and loads a file by its relative name, DataDocument parses
 * the text, and DataNode checks fields as they are read. Text errors are placed by line and
 * column, field errors by JSON pointer. Most tests are tables of cases, and kindOf turns a thrown
 * error into a value to compare. Tests that need files make them in a temporary folder of their
 * own.
 */
#include "engine/data/DataDocument.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/DataFolder.h"
#include "tests/support/TempDir.h"

namespace eng {
namespace {

// One text that must be refused. The place is only searched for within the message, so a case can
// give as much of the position as matters to it.
struct BrokenText {
    const char* label;
    std::string text;
    DataErrorKind kind;
    const char* place;  // expected in the message
};

// Brackets are balanced, as in [[[]]] for 3, so depth is the only thing that can be wrong with the
// text.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(DataDocumentTest, RefusesEveryBrokenTextWithItsKindAndPlace) {
    // Columns count from 1. In the first case the stray brace is the eighth character of its line;
    // in "[1,," the second comma is the fourth. Column 65 is the first bracket beyond 64 levels.
    // The oversized text is all blanks, which is not JSON either, so TooLarge shows that size is
    // judged before syntax.
    const BrokenText cases[] = {
        {"not JSON", "{ \"a\": 1,\n  \"b\": }", DataErrorKind::NotJson, "line 2, column 8"},
        {"plain words", "hello", DataErrorKind::NotJson, "line 1"},
        {"empty", "", DataErrorKind::NotJson, "line 1"},
        {"number beyond a double", "{ \"speed\": 1E400 }", DataErrorKind::NumberOutOfRange, "line 1"},
        {"invalid UTF-8", "{ \"name\": \"\xC3\x28\" }", DataErrorKind::InvalidUtf8, "line 1"},
        {"nested 100,000 deep", nested(100000), DataErrorKind::TooDeep, "line 1, column 65"},
        {"one level too deep", nested(DataDocument::kMaxDepth + 1), DataErrorKind::TooDeep, "line 1"},
        // The first failure is named, whichever comes first in the text.
        {"broken before nesting too deep", "[1,,\n" + nested(100) + "]", DataErrorKind::NotJson, "line 1, column 4"},
        {"too deep before broken", nested(100) + ",,", DataErrorKind::TooDeep, "line 1, column 65"},
        {"too large", std::string(DataDocument::kMaxBytes + 1, ' '), DataErrorKind::TooLarge, "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            DataDocument::parse(c.text, "levels/broken.json");
            // Reached only if parse() did not throw; the failure is recorded and the remaining
            // cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.kind(), c.kind) << e.what();
            EXPECT_EQ(e.file(), "levels/broken.json");
            EXPECT_NE(std::string(e.what()).find(c.place), std::string::npos) << e.what();
            // rfind with position 0 can only match at the very start, so this tests that the
            // message begins with the file name.
            EXPECT_EQ(std::string(e.what()).rfind("levels/broken.json: ", 0), 0u) << e.what();
        }
    }
}

TEST(DataDocumentTest, AcceptsNestingUpToTheLimit) {
    const DataDocument doc = DataDocument::parse(nested(DataDocument::kMaxDepth), "deep.json");
    EXPECT_TRUE(doc.root().json().is_array());
    // Brackets inside texts, escaped quotes among them, do not nest.
    const DataDocument texts = DataDocument::parse("{ \"a\": \"" + nested(100) + "\\\"[[\" }", "texts.json");
    // The hundred brackets would break the depth limit if they counted. The escaped quote must not
    // end the text either, or the two brackets after it would be taken for structure.
    EXPECT_EQ(texts.root().text("a"), nested(100) + "\"[[");
}

// Returns the kind of the DataError that f throws and copies its message if asked. If nothing is
// thrown the test is marked failed and Invalid is returned only to have a value. Other exceptions
// pass through.
DataErrorKind kindOf(const std::function<void()>& f, std::string* message = nullptr) {
    try {
        f();
    } catch (const DataError& e) {
        if (message) *message = e.what();
        return e.kind();
    }
    ADD_FAILURE() << "no DataError";
    return DataErrorKind::Invalid;
}

TEST(DataNodeTest, ChecksFieldsTypesRangesAndKeysNamingTheJsonPointer) {
    // The second ring holds three mistakes: a short vector, a negative radius and an extra key.
    // Parsing accepts them all, because fields are checked only when they are read.
    const DataDocument doc = DataDocument::parse(
        R"({ "rings": [ { "at": [1, 2, 3], "radius": 12 }, { "at": [1, 2], "radius": -4, "colour": 1 } ],
             "name": "Bay", "count": 3000000000, "a/b": { "x": "7" } })",
        "levels/bay.json");
    const DataNode root = doc.root();
    const auto rings = root.list("rings", 1, 10);
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_EQ(rings[0].vec3("at"), Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(rings[0].number("radius", 1, 100), 12.0f);
    // There is no "tube" in the ring, so the last argument is returned. The reads without such a
    // default treat a missing field as an error.
    EXPECT_FLOAT_EQ(rings[0].number("tube", 0, 10, 1.1f), 1.1f);
    EXPECT_EQ(root.text("name"), "Bay");

    std::string message;
    EXPECT_EQ(kindOf([&] { rings[1].vec3("at"); }, &message), DataErrorKind::OutOfRange);
    EXPECT_EQ(message, "levels/bay.json: /rings/1/at: expected 3 entries, found 2");
    EXPECT_EQ(kindOf([&] { rings[1].number("radius", 1, 100); }, &message), DataErrorKind::OutOfRange);
    EXPECT_NE(message.find("/rings/1/radius"), std::string::npos) << message;
    EXPECT_EQ(kindOf([&] { rings[1].expectObject({"at", "radius"}); }, &message), DataErrorKind::UnknownKey);
    EXPECT_NE(message.find("/rings/1/colour: unknown key 'colour'"), std::string::npos) << message;
    // A missing field has no pointer of its own, so the message points at the object that lacks it
    // and names the field in words.
    EXPECT_EQ(kindOf([&] { rings[0].text("name"); }, &message), DataErrorKind::MissingField);
    EXPECT_EQ(message, "levels/bay.json: /rings/0: missing field 'name'");
    EXPECT_EQ(kindOf([&] { root.integer("name", 0, 10); }), DataErrorKind::WrongType);
    // The value is 3000000000, more than a signed 32-bit integer holds. It has to be reported as
    // out of range like any other number above 100.
    EXPECT_EQ(kindOf([&] { root.integer("count", 0, 100); }), DataErrorKind::OutOfRange);
    EXPECT_EQ(kindOf([&] { root.list("name"); }), DataErrorKind::WrongType);
    // The text "7" is not converted to a number. The key contains a slash, which a JSON pointer
    // writes as ~1 so that it is not read as a step down; hence a~1b below.
    EXPECT_EQ(kindOf([&] { root.at("a/b").integer("x", 0, 9); }, &message), DataErrorKind::WrongType);
    EXPECT_NE(message.find("/a~1b/x"), std::string::npos) << message;
}

TEST(DataFolderTest, LoadsFilesByTheirRelativeNameAndRefusesAMissingFolder) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.path() / "levels");
    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // load() reads it.
    std::ofstream(dir.path() / "levels" / "a.json") << "{ \"x\": [1, }";
    const DataFolder folder(dir.path());
    std::string message;
    EXPECT_EQ(kindOf([&] { folder.load("levels/a.json"); }, &message), DataErrorKind::NotJson);
    // The message starts with the name passed to load(), not with the path of the temporary
    // folder.
    EXPECT_EQ(message.rfind("levels/a.json: line 1, column", 0), 0u) << message;
    EXPECT_EQ(kindOf([&] { folder.load("levels/none.json"); }), DataErrorKind::Unreadable);

    std::string error;
    // A folder named outright must exist. There is no search for another one; the result is empty
    // and the error mentions the option to correct.
    EXPECT_FALSE(DataFolder::locate((dir.path() / "nowhere").string(), {}, error));
    EXPECT_NE(error.find("--content-dir"), std::string::npos);
    // This folder has no build-list.json and is still accepted: that file matters only when the
    // folder is searched for.
    EXPECT_EQ(DataFolder::locate(dir.path().string(), {}, error), dir.path());

}

// Without the option the folder is found from the program's own path: each
// layout is made in a fresh folder, holding only the folders listed.
TEST(DataFolderTest, FindsTheContentFromWhereTheProgramIs) {
    struct Layout {
        const char* label;
        const char* program;
        std::vector<const char*> folders;  // each gets a build-list.json unless it ends in '!'
        const char* expected;              // nullptr: none of them (the source tree's folder)
    };
    // Candidates are relative to the program's own folder. For usr/games/skyrace they are content
    // beside it, then ../share/games/skyrace/content, then ../content/data, and the first with a
    // build list wins. The cases with two folders fix that order.
    const Layout layouts[] = {
        {"installed under a prefix", "usr/games/skyrace", {"usr/share/games/skyrace/content"},
         "usr/share/games/skyrace/content"},
        {"unpacked anywhere", "tmp/root/usr/games/skyrace", {"tmp/root/usr/share/games/skyrace/content"},
         "tmp/root/usr/share/games/skyrace/content"},
        {"a build tree", "build/app/skyrace", {"build/content/data"}, "build/content/data"},
        {"beside the program wins", "usr/games/skyrace", {"usr/games/content", "usr/share/games/skyrace/content"},
         "usr/games/content"},
        {"installed wins over a build tree", "x/games/skyrace", {"x/share/games/skyrace/content", "x/content/data"},
         "x/share/games/skyrace/content"},
        {"a folder without the build list is passed over", "usr/games/skyrace",
         {"usr/share/games/skyrace/content!", "usr/content/data"}, "usr/content/data"},
        {"nothing beside the program", "opt/games/skyrace", {}, nullptr},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.label);
        testsupport::TempDir dir;
        std::filesystem::create_directories((dir.path() / l.program).parent_path());
        std::ofstream(dir.path() / l.program) << "#!/bin/sh\n";
        // Taken by value as a string, because the marker is cut off the end below before the name
        // is used as a path.
        for (std::string folder : l.folders) {
            const bool empty = folder.back() == '!';
            if (empty) folder.pop_back();
            std::filesystem::create_directories(dir.path() / folder);
            if (!empty) std::ofstream(dir.path() / folder / "build-list.json") << "{}";
        }
        std::string error;
        const auto found = DataFolder::locate("", dir.path() / l.program, error);
        // Must hold even when no folder was made, since the source tree's folder is the last
        // resort. It stops the test here because found is dereferenced below.
        ASSERT_TRUE(found) << error;
        // The expected path is made canonical, with symbolic links resolved, so a temporary folder
        // reached through a link still compares equal to the result.
        const std::filesystem::path expected =
            l.expected ? std::filesystem::canonical(dir.path() / l.expected) : std::filesystem::canonical(DataFolder::sourceFolder());
        EXPECT_EQ(*found, expected);
    }
}

}  // namespace
}  // namespace eng
