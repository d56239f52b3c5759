#pragma once
// Key names of the sound settings (floats 0..1, default 1).
#include <string>

namespace meta {

class SoundManagerPrefs {
public:
    static inline const std::string VFX = "VFX";      // declared, never stored
    static inline const std::string Music = "Music";  // declared, never stored
    static inline const std::string VFX_Volume = "VFX Volume";
    static inline const std::string Music_Volume = "Music Volume";
};

}  // namespace meta
