#pragma once
// The SDL2_mixer functions the sound device back end calls, resolved from
// libSDL2_mixer at run time (see engine/platform/SdlApi.h, the same scheme):
// mix.OpenAudio(...) for Mix_OpenAudio(...). Mix_GetError is SDL's
// GetError; PlayChannelTimed(..., -1) stands for Mix_PlayChannel, which
// mixers before 2.6 have only as a macro.
//
// SKY_MIX_FUNCTIONS is the one list of the functions used.
#include <SDL2/SDL_mixer.h>

#include <memory>
#include <string>

namespace eng {

#define SKY_MIX_FUNCTIONS(X)                                                                   \
    X(OpenAudio) X(QuerySpec) X(CloseAudio) X(AllocateChannels) X(QuickLoad_RAW) X(FreeChunk) \
    X(PlayChannelTimed) X(HaltChannel) X(Volume) X(Playing)

struct MixerApi {
    static constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

    // The process's table, loading the mixer on the first call (it stays
    // loaded); null with the reason in `error` when that cannot be done.
    static const MixerApi* open(std::string* error = nullptr);
    // A table from the library `name`; null with the reason when it cannot be had.
    static std::unique_ptr<const MixerApi> load(const std::string& name, std::string* error);

#define SKY_MIX_ENTRY(name) decltype(&::Mix_##name) name = nullptr;
    SKY_MIX_FUNCTIONS(SKY_MIX_ENTRY)
#undef SKY_MIX_ENTRY
};

}  // namespace eng
