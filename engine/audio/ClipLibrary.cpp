#include "engine/audio/ClipLibrary.h"

#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"

namespace eng {

ClipLibrary ClipLibrary::synthesized() {
    ClipLibrary library;
    library.add(std::string(ClipSynth::kClick), &ClipSynth::click);
    library.add(std::string(ClipSynth::kCheckPoint), &ClipSynth::checkPointChime);
    library.add(std::string(ClipSynth::kFootstep), &ClipSynth::footstep);
    library.add(std::string(ClipSynth::kEngineHum), &ClipSynth::engineHum);
    library.add(std::string(ClipSynth::kWind), &ClipSynth::wind);
    library.add(std::string(ClipSynth::kExplosion), &ClipSynth::explosion);
    library.add(std::string(ClipSynth::kVictory), &ClipSynth::victoryJingle);
    library.add(std::string(ClipSynth::kFailure), &ClipSynth::failureJingle);
    library.add(std::string(ClipSynth::kMusicMenu), &ClipSynth::musicMenu);
    library.add(std::string(ClipSynth::kMusicLevel), &ClipSynth::musicLevel);
    return library;
}

void ClipLibrary::add(ClipRef clip) {
    if (!clip) return;
    const std::string name = clip->name();
    entries_[name] = Entry{std::move(clip), nullptr};
}

void ClipLibrary::add(std::string name, Maker make) {
    if (!make) return;
    entries_[std::move(name)] = Entry{nullptr, std::move(make)};
}

ClipRef ClipLibrary::get(std::string_view name) const {
    const auto it = entries_.find(name);
    if (it == entries_.end()) {
        Log::debug("AUDIO: no clip named '{}'", name);
        return nullptr;
    }
    const Entry& e = it->second;
    if (!e.clip && e.make) e.clip = e.make();
    return e.clip;
}

bool ClipLibrary::has(std::string_view name) const { return entries_.find(name) != entries_.end(); }

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& [name, entry] : entries_) out.push_back(name);
    return out;
}

void ClipLibrary::prepareAll() {
    for (const auto& [name, entry] : entries_) get(name);
}

}  // namespace eng
