#pragma once
// The content folder the game reads its data files from, as an engine
// system so that any component can reach it (engine.system<DataFolder>()).
// Where it is: the --content-dir option when given; else a folder "content"
// beside the executable, "../share/games/skyrace/content" from it (the
// installed layout: games/skyrace and share/games/skyrace/content under one
// prefix, wherever that prefix is), "../content/data" from it (a build tree,
// where the content module links it) or, last, the source tree the program
// was built from. A folder that does not exist is refused.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/data/DataDocument.h"

namespace eng {

class Engine;

class DataFolder : public EngineSystem {
public:
    explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

    // The folder to use, or an empty result with `error` saying where it looked.
    // The installed data folder relative to the installed program's folder.
    static constexpr const char* kInstalledRelative = "../share/games/skyrace/content";

    static std::optional<std::filesystem::path> locate(const std::string& overrideDir, const std::filesystem::path& executable,
                                                       std::string& error);
    // The folder of the source tree this program was built from.
    static std::filesystem::path sourceFolder();
    // The engine's folder, or one on sourceFolder() when none is registered
    // (tests that set up only the systems they need).
    static const DataFolder& of(const Engine& engine);

    const std::filesystem::path& root() const { return root_; }
    // Reads a file by its path relative to the folder ("input/PlaneInputs.json");
    // messages name it that way. Throws DataError.
    DataDocument load(const std::string& relative) const;

private:
    std::filesystem::path root_;
};

}  // namespace eng
