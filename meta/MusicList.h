#pragma once
// A music entry of the sound manager; only automatic entries are played.
#include "engine/audio/AudioClip.h"

namespace meta {

struct MusicList {
    eng::ClipRef Clip;
    bool playAutomatic = false;
};

}  // namespace meta
