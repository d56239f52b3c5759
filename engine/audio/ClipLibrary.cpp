/*
 * Stores clips by name in a sorted map and makes the lazy ones inside get(), which caches the
 * result in the entry; a later add() under the same name replaces the entry, cached clip included.
 */
#include "engine/audio/ClipLibrary.h"

#include "engine/core/Log.h"

namespace eng {

void ClipLibrary::add(ClipRef clip) {
    if (!clip) return;
    // Copied before the move below, which leaves clip null.
    const std::string name = clip->name();
    entries_[name] = Entry{std::move(clip), nullptr, false, {}};
}

void ClipLibrary::add(std::string name, Maker make) {
    if (!make) return;
    entries_[std::move(name)] = Entry{nullptr, std::move(make), false, {}};
}

void ClipLibrary::add(std::string name, ClipShape shape, Maker make) {
    if (!make) return;
    entries_[std::move(name)] = Entry{nullptr, std::move(make), true, shape};
}

ClipRef ClipLibrary::get(std::string_view name) const {
    const auto it = entries_.find(name);
    if (it == entries_.end()) {
        Log::debug("AUDIO: no clip named '{}'", name);
        return nullptr;
    }
    const Entry& e = it->second;
    if (!e.clip && e.shaped && !synthesis_)
        e.clip = std::make_shared<const AudioClip>(AudioClip::silent(it->first, e.shape.channels, e.shape.frames));
    else if (!e.clip && e.make)
        e.clip = e.make();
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
