#pragma once
// A named effect of the sound manager, set by scene content.
#include <string>

#include "engine/audio/AudioClip.h"

namespace meta {

struct SoundList {
    std::string CallingName;
    eng::ClipRef Clip;
    float VolumeMultiplier = 1.0f;  // kept for content; the caller's scale is used
};

}  // namespace meta
