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

    // A volume as stored, checked to 0..1 (1 when never set).
    static float GetVolume(const std::string& key);
};

}  // namespace meta
