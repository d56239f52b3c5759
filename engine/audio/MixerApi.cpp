/*
 * Fills the table of mixer functions by looking up each listed name in the shared library.
 */
#include "engine/audio/MixerApi.h"

#include "engine/platform/SharedLibrary.h"

namespace eng {

std::unique_ptr<const MixerApi> MixerApi::load(const std::string& name, std::string* error) {
    return loadTable<MixerApi>(name, error, [error](const SharedLibrary& library, MixerApi& api) {
// OpenAudio is looked up as "Mix_OpenAudio"; the first name that fails ends the load.
#define SKY_MIX_RESOLVE(fn) \
    if (!library.resolve(api.fn, "Mix_" #fn, error)) return false;
        SKY_MIX_FUNCTIONS(SKY_MIX_RESOLVE)
#undef SKY_MIX_RESOLVE
        return true;
    });
}

const MixerApi* MixerApi::open(std::string* error) { return openForProcess<MixerApi>(error); }

}  // namespace eng
