#include "engine/audio/MixerApi.h"

#include <optional>

#include "engine/platform/SharedLibrary.h"

namespace eng {

std::unique_ptr<const MixerApi> MixerApi::load(const std::string& name, std::string* error) {
    std::optional<SharedLibrary> library = SharedLibrary::open(name, error);
    if (!library) return nullptr;
    auto api = std::make_unique<MixerApi>();
#define SKY_MIX_RESOLVE(fn) \
    if (!library->resolve(api->fn, "Mix_" #fn, error)) return nullptr;
    SKY_MIX_FUNCTIONS(SKY_MIX_RESOLVE)
#undef SKY_MIX_RESOLVE
    library->keepForProcess();
    return api;
}

const MixerApi* MixerApi::open(std::string* error) { return openForProcess<MixerApi>(error); }

}  // namespace eng
