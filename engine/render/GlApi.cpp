#include "engine/render/GlApi.h"

#include <SDL2/SDL_video.h>

namespace eng {

bool GlApi::load(std::string* missing) {
#define SKY_GL_LOAD(type, name)                                                 \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));          \
    if (!name) {                                                                \
        if (missing) *missing = "gl" #name;                                     \
        return false;                                                           \
    }
    SKY_GL_FUNCTIONS(SKY_GL_LOAD)
#undef SKY_GL_LOAD
    return true;
}

}  // namespace eng
