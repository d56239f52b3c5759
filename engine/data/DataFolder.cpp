/*
 * Picks one folder as the root for the game's data files and reads documents relative to it.
 * locate() treats a given override as final, succeeding or failing on it alone, and otherwise
 * takes the first candidate that passes its test, so the order of the list is the priority. The
 * result is meant for the constructor, after which of() and load() work from the stored root.
 */
#include "engine/data/DataFolder.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

std::filesystem::path DataFolder::sourceFolder() { return SKYRACE_SOURCE_CONTENT_DIR; }

std::optional<std::filesystem::path> DataFolder::locate(const std::string& overrideDir, const std::filesystem::path& executable,
                                                        std::string& error) {
    std::error_code ec;
    if (!overrideDir.empty()) {
        if (std::filesystem::is_directory(overrideDir, ec)) {
            Log::debug("DATA: reading the content from {}", overrideDir);
            return std::filesystem::path(overrideDir);
        }
        error = "the content folder '" + overrideDir + "' given with --content-dir does not exist";
        return std::nullopt;
    }
    std::vector<std::filesystem::path> candidates;
    if (!executable.empty()) {
        const std::filesystem::path dir = executable.parent_path();
        candidates.push_back(dir / "content");
        candidates.push_back(dir / kInstalledRelative);
        candidates.push_back(dir / ".." / "content" / "data");
    }
    candidates.push_back(sourceFolder());
    std::string tried;
    for (const auto& c : candidates) {
        // The marker file keeps an unrelated folder that happens to be called "content" from being
        // chosen.
        if (std::filesystem::is_directory(c, ec) && std::filesystem::exists(c / "build-list.json", ec)) {
            // Resolves the ".." steps of the candidates, so the log and the stored root show the
            // real place.
            std::filesystem::path found = std::filesystem::weakly_canonical(c, ec);
            Log::debug("DATA: reading the content from {}", found.string());
            return found;
        }
        tried += (tried.empty() ? "" : ", ") + c.string();
    }
    error = "no content folder found (looked in " + tried + "); give one with --content-dir DIR";
    return std::nullopt;
}

const DataFolder& DataFolder::of(const Engine& engine) {
    if (const DataFolder* own = engine.system<DataFolder>()) return *own;
    // Built on the first call that needs it and kept until the program ends, so the returned
    // reference stays valid.
    static const DataFolder source(sourceFolder());  // immutable: only its path
    return source;
}

DataDocument DataFolder::load(const std::string& relative) const { return DataDocument::load(root_ / relative, relative); }

}  // namespace eng
