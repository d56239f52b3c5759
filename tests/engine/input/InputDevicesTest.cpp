// Device state, the pointer queue for the UI, and the SDL bridge's mapping
// of window events (key names, y flipped to bottom-left, finger ids,
// synthesised events skipped, focus).
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputBridge.h"

namespace eng {
namespace {

using Kind = PointerInput::Kind;

// The queue ends up with the hover Move, Down, Move and one Cancel, four in all. The move of
// finger 7 adds nothing, and focus loss cancels pointer 0 alone, because the mouse was hovering
// and not held.
TEST(InputDevicesTest, PointerChangesAreQueuedInOrderAndFocusLossCancelsThem) {
    InputSystem input;
    input.pointerMove(InputSystem::kMousePointer, {10, 10});  // hover: queued, not held
    input.pointerDown(0, {100, 200});
    input.pointerMove(0, {110, 190});
    input.pointerMove(7, {1, 1});  // a finger that is not down: ignored
    input.pressKey("Space");
    EXPECT_TRUE(input.keyDown("space"));
    EXPECT_TRUE(input.pointerHeld(0));
    EXPECT_EQ(*input.pointerPosition(0), Vec2(110, 190));
    EXPECT_EQ(*input.pointerPosition(InputSystem::kMousePointer), Vec2(10, 10));

    input.setFocus(false);
    EXPECT_FALSE(input.keyDown("space"));
    EXPECT_FALSE(input.anyPointerHeld());

    const auto events = input.takePointerEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, Kind::Move);
    EXPECT_EQ(events[1].kind, Kind::Down);
    EXPECT_EQ(events[2].kind, Kind::Move);
    EXPECT_EQ(events[2].position, Vec2(110, 190));
    EXPECT_EQ(events[3].kind, Kind::Cancel);
    EXPECT_EQ(events[3].pointerId, 0);
    // Taking the events empties the queue, so a change is handed out once.
    EXPECT_TRUE(input.takePointerEvents().empty());

    // A press of a pointer that is already down cancels the lost one (no click from it).
    input.setFocus(true);
    input.pointerDown(0, {1, 1});
    input.pointerDown(0, {2, 2});
    const auto again = input.takePointerEvents();
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[1].kind, Kind::Cancel);
    EXPECT_EQ(again[2].kind, Kind::Down);
}

SDL_Event keyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

// x and y count window pixels from the top left, as SDL does. The default which of 0 stands for an
// ordinary mouse; SDL_TOUCH_MOUSEID there marks a mouse event that SDL made from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, y downwards. The touchId of 1
// only has to differ from SDL_MOUSE_TOUCHID, which marks a touch made from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST(InputDevicesTest, BridgeMapsKeysMouseFingersPadAndFocus) {
    InputSystem input;
    ScreenSize screen{1280, 720, 1.0f};
    SdlInputBridge bridge(input, screen);

    bridge.handle(keyEvent(SDL_KEYDOWN, SDLK_w));
    bridge.handle(keyEvent(SDL_KEYDOWN, SDLK_UP));
    EXPECT_TRUE(input.keyDown("w"));
    EXPECT_TRUE(input.keyDown("uparrow"));
    bridge.handle(keyEvent(SDL_KEYUP, SDLK_w));
    // W is already up here, so a repeat counted as a press would put it down again.
    bridge.handle(keyEvent(SDL_KEYDOWN, SDLK_w, 1));  // a repeat presses nothing
    EXPECT_FALSE(input.keyDown("w"));

    bridge.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 40, 20));
    // Were this event not skipped, it would release the mouse button that the line above pressed.
    bridge.handle(mouseButton(SDL_MOUSEBUTTONUP, 40, 20, SDL_TOUCH_MOUSEID));  // synthesised from a touch
    EXPECT_TRUE(input.pointerHeld(InputSystem::kMousePointer));
    // y is flipped with the window height: 720 - 20 = 700.
    EXPECT_EQ(*input.pointerPosition(InputSystem::kMousePointer), Vec2(40, 700));
    bridge.handle(mouseButton(SDL_MOUSEBUTTONUP, 50, 720));
    EXPECT_FALSE(input.pointerHeld(InputSystem::kMousePointer));

    // Fingers get the smallest free id while they are down.
    bridge.handle(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f));
    bridge.handle(finger(SDL_FINGERDOWN, 42, 0.5f, 0.0f));
    // 0.25 * 1280 = 320 and (1 - 0.5) * 720 = 360; the second finger gives 0.5 * 1280 = 640 and (1
    // - 0) * 720 = 720.
    EXPECT_EQ(*input.pointerPosition(0), Vec2(320, 360));
    EXPECT_EQ(*input.pointerPosition(1), Vec2(640, 720));
    bridge.handle(finger(SDL_FINGERUP, 9001, 0.25f, 0.5f));
    // Lifting finger 9001 frees id 0, which finger 77 takes, while finger 42 keeps id 1.
    bridge.handle(finger(SDL_FINGERDOWN, 77, 1.0f, 1.0f));
    EXPECT_EQ(*input.pointerPosition(0), Vec2(1280, 0));
    SDL_Event fromMouse = finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f);
    // Ids 0 and 1 are taken, so a finger wrongly let through would appear as pointer 2, the one
    // checked below.
    fromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;
    bridge.handle(fromMouse);
    EXPECT_FALSE(input.pointerHeld(2));

    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL's stick y grows downwards, so the sign is flipped. Dividing by 32767 alone would give
    // 1.00003, which EXPECT_FLOAT_EQ rejects; the lowest value must give 1.
    axis.caxis.value = -32768;  // pushed away from the player: up
    bridge.handle(axis);
    EXPECT_FLOAT_EQ(input.gamepadLeftStick().y, 1.0f);

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    bridge.handle(focus);
    EXPECT_FALSE(input.hasFocus());
    EXPECT_FALSE(input.anyPointerHeld());
    EXPECT_FALSE(input.keyDown("uparrow"));
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    bridge.handle(focus);
    EXPECT_TRUE(input.hasFocus());
}

}  // namespace
}  // namespace eng
