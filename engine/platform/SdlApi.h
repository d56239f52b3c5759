#pragma once
// The SDL2 functions the engine calls, resolved from libSDL2 at run time
// into one table, so a program that never opens a window, an audio device or
// a game controller never loads SDL (or the dozens of libraries it brings).
// Called like SDL's own, without the prefix: sdl.CreateWindow(...) for
// SDL_CreateWindow(...). The types and constants are the installed headers'.
//
// SKY_SDL_FUNCTIONS is the one list of the functions used: add a function
// there and it is declared, resolved and checked with the rest.
//
// open() loads the library the first time it is asked and keeps the answer
// (the table, or why it cannot be had) for the rest of the process; SDL then
// stays loaded, as a linked library would, so windows and devices torn down
// late (static destructors) may still call it.
#include <SDL2/SDL.h>

#include <memory>
#include <string>

namespace eng {

#define SKY_SDL_FUNCTIONS(X)                                                                              \
    X(InitSubSystem) X(QuitSubSystem) X(WasInit) X(Quit) X(GetError)                                      \
    X(CreateWindow) X(DestroyWindow) X(GetWindowID) X(GetWindowFromID) X(GetWindowFlags)                  \
    X(GetWindowSize) X(SetWindowFullscreen) X(SetWindowTitle) X(GetCurrentVideoDriver) X(PollEvent)       \
    X(GL_ResetAttributes) X(GL_SetAttribute) X(GL_CreateContext) X(GL_DeleteContext)                      \
    X(GL_GetProcAddress) X(GL_SetSwapInterval) X(GL_GetDrawableSize) X(GL_SwapWindow)                     \
    X(NumJoysticks) X(IsGameController) X(GameControllerOpen) X(GameControllerClose)                      \
    X(GameControllerGetJoystick) X(JoystickInstanceID)                                                   \
    X(BuildAudioCVT) X(ConvertAudio)

struct SdlApi {
    static constexpr const char* kLibrary = "libSDL2-2.0.so.0";

    // The process's table, loading SDL on the first call; null with the
    // reason in `error` (the same reason on every later call) when the
    // library or one of its functions is missing.
    static const SdlApi* open(std::string* error = nullptr);

    // A table from the library `name` (tests use others): null with the
    // reason when it cannot be opened or lacks a listed function. A library
    // that gave a table stays open for the process.
    static std::unique_ptr<const SdlApi> load(const std::string& name, std::string* error);

#define SKY_SDL_ENTRY(name) decltype(&::SDL_##name) name = nullptr;
    SKY_SDL_FUNCTIONS(SKY_SDL_ENTRY)
#undef SKY_SDL_ENTRY
};

}  // namespace eng
