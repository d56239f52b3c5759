#pragma once
// Reads and checks the menu's scene file (with the texts file it names) and
// the splash's scene file. Every text, colour and rectangle the menu builder
// asks for must be there, and every key given must be one it asks for, so a
// typo is refused with its place instead of leaving a widget unplaced. Sounds
// and the pulse animation are checked against what the game has.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/menu/MenuSceneData.h"
#include "engine/data/DataDocument.h"

namespace content {

class MenuDataReader {
public:
    static const std::vector<std::string>& requiredTexts();
    static const std::vector<std::string>& requiredColors();
    static const std::vector<std::string>& requiredLayout();

    // `load` reads a file relative to the content folder; `hasController`
    // and `hasClip` say whether an animator controller or a sound exists.
    // Throws eng::DataError.
    static MenuSceneData readMenu(const eng::DataDocument& doc,
                                  const std::function<eng::DataDocument(const std::string&)>& load,
                                  const std::function<bool(const std::string&)>& hasController,
                                  const std::function<bool(const std::string&)>& hasClip);
    static SplashSceneData readSplash(const eng::DataDocument& doc);
};

}  // namespace content
