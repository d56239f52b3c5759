/*
 * Fills the SDL function table by expanding the function list into one symbol lookup per entry.
 */
#include "engine/platform/SdlApi.h"

#include "engine/platform/SharedLibrary.h"

namespace eng {

std::unique_ptr<const SdlApi> SdlApi::load(const std::string& name, std::string* error) {
    return loadTable<SdlApi>(name, error, [error](const SharedLibrary& library, SdlApi& api) {
// The return leaves the lambda at the first missing symbol, and loadTable then discards the
// partial table.
#define SKY_SDL_RESOLVE(fn) \
    if (!library.resolve(api.fn, "SDL_" #fn, error)) return false;
        SKY_SDL_FUNCTIONS(SKY_SDL_RESOLVE)
#undef SKY_SDL_RESOLVE
        return true;
    });
}

const SdlApi* SdlApi::open(std::string* error) { return openForProcess<SdlApi>(error); }

}  // namespace eng
