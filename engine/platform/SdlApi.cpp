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

const SdlApi* SdlApi::open(std::string* error) {
    struct Loaded {
        std::unique_ptr<const SdlApi> api;
        std::string error;
    };
    // Made once, on first use, thread-safely, and never destroyed: a window or
    // device that a static destructor closes after ours would run still calls it.
    static const Loaded* const process = [] {
        auto* l = new Loaded;
        l->api = load(kLibrary, &l->error);
        return l;
    }();
    if (!process->api && error) *error = process->error;
    return process->api.get();
}

}  // namespace eng
