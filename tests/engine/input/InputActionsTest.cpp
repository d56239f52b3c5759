// Action maps from a JSON description: the flight controls' description,
// reading the W/A/S/D composite and the touch button, and clear failures.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <set>

#include "engine/input/InputActions.h"
#include "engine/input/InputSystem.h"
#include "engine/data/DataFolder.h"

namespace eng {
namespace {

using ::testing::HasSubstr;

// The game's own description, from the content folder.
InputActionAsset planeInputs(const InputSystem* input) {
    // The asset works on the caller's InputSystem through this pointer, so presses made after
    // loading show up in later reads. That InputSystem has to outlive them.
    return InputActionAsset::fromFile(DataFolder::sourceFolder() / "input/PlaneInputs.json", "input/PlaneInputs.json", input);
}

// Declaration order matters: asset is built from &input, so input comes first and is destroyed
// last. Each TEST_F gets a fresh pair, so held keys and enabled maps do not leak from one test
// into the next.
class PlaneInputsTest : public ::testing::Test {
protected:
    InputSystem input;
    InputActionAsset asset = planeInputs(&input);
};

TEST_F(PlaneInputsTest, ParsesMapsActionsBindingsAndIdentifiers) {
    EXPECT_EQ(asset.name(), "PlaneInputs");
    ASSERT_EQ(asset.maps().size(), 1u);
    InputActionMap& plane = asset.findMap("Plane");
    ASSERT_EQ(plane.actions().size(), 2u);
    // ASSERT rather than EXPECT, since b[0] to b[5] are indexed below and a shorter list would be
    // read past its end. The six are one composite, its four parts and the touch binding.
    ASSERT_EQ(plane.bindings().size(), 6u);

    const InputAction& direction = plane.findAction("Direction");
    EXPECT_EQ(direction.type(), InputActionType::Value);
    EXPECT_EQ(direction.expectedControlType(), "Vector2");
    EXPECT_TRUE(direction.initialStateCheck());
    const InputAction& touch = plane.findAction("Touch");
    EXPECT_EQ(touch.type(), InputActionType::Button);
    EXPECT_EQ(touch.expectedControlType(), "Button");
    EXPECT_EQ(touch.interactions(), "Tap");
    EXPECT_FALSE(touch.initialStateCheck());
    EXPECT_EQ(&asset.findAction("Plane/Touch"), &touch);

    const auto& b = plane.bindings();
    EXPECT_TRUE(b[0].isComposite);
    EXPECT_EQ(b[0].path, "2DVector");
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(b[i].isPartOfComposite) << i;
    EXPECT_EQ(b[5].path, "<Touchscreen>/Press");
    EXPECT_EQ(b[5].action, "Touch");

    // A set drops duplicates, so 1 map + 2 actions + 6 bindings give 9 entries only if no
    // identifier is used twice, even across different kinds.
    std::set<std::string> ids{plane.id(), direction.id(), touch.id()};
    for (const auto& binding : b) ids.insert(binding.id);
    EXPECT_EQ(ids.size(), 9u);
}

TEST_F(PlaneInputsTest, DirectionFollowsTheKeysOnlyWhileTheMapIsEnabled) {
    const InputAction& direction = asset.findAction("Plane/Direction");
    // The key goes down before the map is enabled, so the zero below has to come from the disabled
    // map and not from an idle keyboard.
    input.pressKey("w");
    EXPECT_EQ(direction.readVector2(), Vec2(0.0f)) << "a disabled map reads zero";
    asset.findMap("Plane").enable();

    struct Case {
        std::vector<const char*> keys;
        Vec2 expected;
    };
    // W and D add up to (1, 1) with length 1.414; the default composite scales that back to length
    // 1, leaving sqrt(0.5), about 0.7071, on each axis.
    const float d = std::sqrt(0.5f);
    // Opposite keys cancel: W with S gives (0, 0). The last case checks two things at once:
    // upper-case names must mean the same keys, and D with A must cancel, leaving W's (0, 1).
    const std::vector<Case> cases = {
        {{}, {0, 0}},          {{"w"}, {0, 1}},        {{"s"}, {0, -1}},
        {{"a"}, {-1, 0}},      {{"d"}, {1, 0}},        {{"w", "d"}, {d, d}},
        {{"s", "a"}, {-d, -d}}, {{"w", "s"}, {0, 0}},  {{"W", "D", "A"}, {0, 1}},
    };
    for (const Case& c : cases) {
        // Held keys persist between cases, so all four are released first; otherwise the W of one
        // case would still count in the next.
        for (const char* k : {"w", "a", "s", "d"}) input.releaseKey(k);
        for (const char* k : c.keys) input.pressKey(k);
        const Vec2 v = direction.readVector2();
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.keys.size();
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f) << c.keys.size();
    }

    // W and D together: both components positive, the length that of a full stick.
    for (const char* k : {"w", "a", "s", "d"}) input.releaseKey(k);
    input.pressKey("w");
    input.pressKey("d");
    EXPECT_GT(direction.readVector2().x, 0.0f);
    EXPECT_GT(direction.readVector2().y, 0.0f);
    EXPECT_NEAR(glm::length(direction.readVector2()), 1.0f, 1e-5f);

    // The map is still enabled and no key was released, so the zero has to come from the focus
    // loss clearing the held keys.
    input.setFocus(false);  // another window has the keyboard: nothing stays held
    EXPECT_EQ(direction.readVector2(), Vec2(0.0f));
    asset.findMap("Plane").disable();
}

TEST_F(PlaneInputsTest, TouchIsPressedWhileAnyPointerIsDown) {
    asset.findMap("Plane").enable();
    const InputAction& touch = asset.findAction("Plane/Touch");
    EXPECT_FALSE(touch.isPressed());
    // Id 3 goes down with no lower id held, so the binding cannot look at the first pointer alone.
    // The action's "Tap" interaction does not delay isPressed, which is true as soon as the
    // pointer is down.
    input.pointerDown(3, {100, 100});
    EXPECT_TRUE(touch.isPressed());
    input.pointerUp(3, {100, 100});
    input.pointerDown(InputSystem::kMousePointer, {5, 5});  // the mouse stands in for a finger
    EXPECT_TRUE(touch.isPressed());
    input.pointerUp(InputSystem::kMousePointer, {5, 5});
    EXPECT_FALSE(touch.isPressed());
}

// Builds a one-map description around the given actions and bindings.
std::string describe(const std::string& actions, const std::string& bindings) {
    return R"({"name":"T","maps":[{"name":"M","id":"m1","actions":[)" + actions + R"(],"bindings":[)" + bindings +
           "]}]}";
}
const std::string kMoveAction = R"({"name":"Move","type":"Value","id":"a1","expectedControlType":"Vector2"})";

// Binds only up and right, which is enough for a diagonal. The text ends without a comma, so a
// caller that appends a binding starts it with one and picks an id other than b0, b1 and b2.
std::string composite(const std::string& path) {
    return R"({"name":"2D Vector","id":"b0","path":")" + path + R"(","action":"Move","isComposite":true},)"
           R"({"name":"up","id":"b1","path":"<Keyboard>/w","action":"Move","isPartOfComposite":true},)"
           R"({"name":"right","id":"b2","path":"<Keyboard>/d","action":"Move","isPartOfComposite":true})";
}

TEST(InputActionsTest, DigitalModeKeepsTheDiagonalAndTheStrongestBindingWins) {
    InputSystem input;
    // mode=Digital skips the scaling to length 1, so W and D read as exactly (1, 1) instead of
    // about (0.7071, 0.7071).
    auto digital = InputActionAsset::fromJson(describe(kMoveAction, composite("2DVector(mode=Digital)")), &input);
    digital.enableAll();
    input.pressKey("w");
    input.pressKey("d");
    EXPECT_EQ(digital.findAction("M/Move").readVector2(), Vec2(1, 1));

    auto mixed = InputActionAsset::fromJson(
        describe(kMoveAction, composite("2DVector") +
                                  R"(,{"name":"","id":"b3","path":"<Gamepad>/leftStick","action":"Move"})"),
        &input);
    mixed.enableAll();
    // Both assets read the same InputSystem, where W and D are still held from the digital part;
    // left down, they would outweigh the stick, whose length is sqrt(0.09 + 0.16) = 0.5.
    input.releaseKey("w");
    input.releaseKey("d");
    input.setGamepadAxis(GamepadAxis::LeftX, -0.3f);
    input.setGamepadAxis(GamepadAxis::LeftY, 0.4f);
    EXPECT_NEAR(mixed.findAction("M/Move").readVector2().x, -0.3f, 1e-6f);
    input.pressKey("d");  // the keys' (1, 0) is longer than the stick's 0.5
    EXPECT_EQ(mixed.findAction("M/Move").readVector2(), Vec2(1, 0));
}

TEST(InputActionsTest, BadDescriptionsAndMissingNamesFailWithAClearMessage) {
    struct Case {
        const char* what;
        std::string json;
        const char* message;
    };
    const std::string partAlone = R"({"name":"up","id":"b1","path":"<Keyboard>/w","action":"Move","isPartOfComposite":true})";
    // In the 1E400 row the number takes columns 18 to 22, so the reported column is that of its
    // last character. The duplicate row gives a binding the id a1 that the action already has, and
    // the byte \xff cannot occur in UTF-8.
    const std::vector<Case> cases = {
        {"not JSON", R"({"maps": [ {"name": "Plane", )", "malformed input action description"},
        {"not an object", "[1, 2]", "top level must be an object"},
        {"no maps", R"({"name":"T"})", "has no \"maps\""},
        {"map without a name", R"({"maps":[{"id":"m"}]})", "has no \"name\""},
        {"map without an id", R"({"maps":[{"name":"Plane"}]})", "action map 'Plane' has no \"id\""},
        {"action without a type", describe(R"({"name":"Move","id":"a1"})", ""), "action 'Move' of action map 'M' has no \"type\""},
        {"unknown action type", describe(R"({"name":"Move","id":"a1","type":"Axis"})", ""), "unknown type 'Axis'"},
        {"binding of an unknown action",
         describe(kMoveAction, R"({"name":"","id":"b1","path":"<Keyboard>/w","action":"Jump"})"), "names the action 'Jump'"},
        {"binding without an id", describe(kMoveAction, R"({"path":"<Keyboard>/w","action":"Move"})"), "has no \"id\""},
        {"duplicate identifier", describe(kMoveAction, R"({"name":"","id":"a1","path":"<Keyboard>/w","action":"Move"})"),
         "identifier 'a1'"},
        {"unknown device", describe(kMoveAction, R"({"name":"","id":"b1","path":"<Joystick>/x","action":"Move"})"),
         "unknown device 'Joystick'"},
        {"unknown composite", describe(kMoveAction, composite("3DVector")), "unknown composite '3DVector'"},
        {"part without composite", describe(kMoveAction, partAlone), "follows none"},
        {"badly named part",
         describe(kMoveAction, composite("2DVector") +
                                   R"(,{"name":"forward","id":"b9","path":"<Keyboard>/q","action":"Move","isPartOfComposite":true})"),
         "not 'forward'"},
        {"wrong field type", R"({"maps":[{"name":5,"id":"m"}]})", "\"name\" must be a string"},
        {"number beyond a double", R"({"maps":[{"name":1E400,"id":"m"}]})", "line 1, column 22: the number 1E400 is too large"},
        {"nested 10,000 deep", "{\"maps\":" + std::string(10000, '[') + std::string(10000, ']') + "}", "nest more than 64 levels"},
        {"not UTF-8", "{\"name\":\"\xff\",\"maps\":[]}", "not valid UTF-8"},
    };
    // No InputSystem is passed because each description must be rejected while parsing, before a
    // device is read. ADD_FAILURE does not stop the loop, so one bad row does not hide the others;
    // an exception of another type is not caught here and fails the test.
    for (const Case& c : cases) {
        try {
            (void)InputActionAsset::fromJson(c.json, nullptr);
            ADD_FAILURE() << c.what << ": parsed without error";
        } catch (const InputActionError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.what;
        }
    }

    InputSystem input;
    auto asset = planeInputs(&input);
    // Turns the outcome into a string, so a call that wrongly succeeds shows up as "no error" in
    // the comparison. Whole messages are compared here, not substrings.
    auto messageOf = [](auto&& f) {
        try {
            f();
        } catch (const InputActionError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(messageOf([&] { asset.findMap("Car"); }), "input action asset 'PlaneInputs' has no action map 'Car'");
    EXPECT_EQ(messageOf([&] { asset.findMap("Plane").findAction("Boost"); }),
              "input action map 'Plane' has no action 'Boost'");
    EXPECT_EQ(messageOf([&] { asset.findAction("Plane/Boost"); }), "input action map 'Plane' has no action 'Boost'");
}

}  // namespace
}  // namespace eng
