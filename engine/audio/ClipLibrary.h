#pragma once
// The clips a game can play, by name. The audio system owns one that knows
// every clip ClipSynth makes (see ClipSynth.h for the names); content may add
// more. A named clip is either added ready-made or given as a maker that
// runs on the first look-up (so an engine that never plays a sound never
// pays for synthesising one); prepareAll() runs every maker at once, which
// the audio system does at start-up when it has a sound device. Looking up a
// name that is not there logs "AUDIO: ..." and returns null, which every
// source treats as silence. Main thread only.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

class ClipLibrary {
public:
    using Maker = std::function<ClipRef()>;

    // A library that knows every clip ClipSynth makes (none made yet).
    static ClipLibrary synthesized();

    // Adds a clip under its name, replacing one of the same name.
    void add(ClipRef clip);
    // Adds a clip made on its first look-up.
    void add(std::string name, Maker make);
    ClipRef get(std::string_view name) const;
    bool has(std::string_view name) const;
    std::vector<std::string> names() const;
    std::size_t size() const { return entries_.size(); }
    void prepareAll();

private:
    struct Entry {
        mutable ClipRef clip;
        Maker make;
    };
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace eng
