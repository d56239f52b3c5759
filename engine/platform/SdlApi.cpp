#include "engine/platform/SdlApi.h"

#include <optional>

#include "engine/platform/SharedLibrary.h"

namespace eng {

std::unique_ptr<const SdlApi> SdlApi::load(const std::string& name, std::string* error) {
    std::optional<SharedLibrary> library = SharedLibrary::open(name, error);
    if (!library) return nullptr;
    auto api = std::make_unique<SdlApi>();
#define SKY_SDL_RESOLVE(fn) \
    if (!library->resolve(api->fn, "SDL_" #fn, error)) return nullptr;
    SKY_SDL_FUNCTIONS(SKY_SDL_RESOLVE)
#undef SKY_SDL_RESOLVE
    library->keepForProcess();
    return api;
}

const SdlApi* SdlApi::open(std::string* error) { return openForProcess<SdlApi>(error); }

}  // namespace eng
