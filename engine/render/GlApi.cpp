/*
 * Fills the table of GL entries through one lookup and hands all of them a shared timer, both by
 * expanding the same function list.
 */
#include "engine/render/GlApi.h"

namespace eng {

// The first failed lookup ends the loading and leaves later entries untouched, so the table may be
// used only after true is returned.
bool GlApi::load(ProcLookup lookup, std::string* missing) {
    lookup_ = lookup;
    if (!lookup_) {
        if (missing) *missing = "a way to look GL functions up";
        return false;
    }
#define SKY_GL_LOAD(type, name)                                                 \
    name.fn_ = reinterpret_cast<type>(lookup_("gl" #name));                     \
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
