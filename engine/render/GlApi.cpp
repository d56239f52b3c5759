#include "engine/render/GlApi.h"

#include <SDL2/SDL_video.h>

namespace eng {

bool GlApi::load(std::string* missing) {
#define SKY_GL_LOAD(type, name)                                                 \
    name.fn_ = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));      \
    if (!name.fn_) {                                                            \
        if (missing) *missing = "gl" #name;                                     \
        return false;                                                           \
    }
    SKY_GL_FUNCTIONS(SKY_GL_LOAD)
#undef SKY_GL_LOAD
    return true;
}

void GlApi::setCallTimer(GlCallTimer* timer) {
#define SKY_GL_TIME(type, name) name.timer_ = timer;
    SKY_GL_FUNCTIONS(SKY_GL_TIME)
#undef SKY_GL_TIME
}

}  // namespace eng
