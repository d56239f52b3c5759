#pragma once
// The clips a game can play, by name. The game's content fills one and the
// composition root hands it to the audio system. A named clip is either added
// ready-made or given as a maker that runs on the first look-up (so an engine
// that never plays a sound never pays for making one); prepareAll() runs every
// maker at once, which the audio system does at start-up when it has a sound
// device.
//
// A maker given with its clip's shape (channels and frames) need not run at
// all where nothing is heard: with synthesis off (the audio system's null back
// end) a look-up returns a silent stand-in of that shape, which keeps the
// clip's length for whoever reads it. Looking up a name that is not there logs
// "AUDIO: ..." and returns null, which every source treats as silence. Main
// thread only.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

struct ClipShape {
    int channels = 1;
    std::size_t frames = 0;
};

class ClipLibrary {
public:
    using Maker = std::function<ClipRef()>;

    // Adds a clip under its name, replacing one of the same name.
    void add(ClipRef clip);
    // Adds a clip made on its first look-up.
    void add(std::string name, Maker make);
    // Adds a clip of a known shape made on its first look-up (with synthesis on).
    void add(std::string name, ClipShape shape, Maker make);
    ClipRef get(std::string_view name) const;
    bool has(std::string_view name) const;
    std::vector<std::string> names() const;
    std::size_t size() const { return entries_.size(); }
    void prepareAll();

    // Off: clips of a known shape are silent stand-ins and never made.
    // Clips already looked up stay as they are.
    void setSynthesis(bool on) { synthesis_ = on; }
    bool synthesis() const { return synthesis_; }

private:
    struct Entry {
        mutable ClipRef clip;
        Maker make;
        bool shaped = false;
        ClipShape shape;
    };
    std::map<std::string, Entry, std::less<>> entries_;
    bool synthesis_ = true;
};

}  // namespace eng
