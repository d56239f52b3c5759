// skyrace: the game's executable (windowed, headless, autoplay).
#include <iostream>

#include "app/CommandLine.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    const app::ParseResult parsed = app::parseCommandLine(std::vector<std::string>(argv, argv + argc));
    // No options means the run ends here: the message goes to stdout for exit code 0, otherwise to
    // stderr, and that code is returned.
    if (!parsed.options) {
        (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message << std::endl;
        return parsed.exitCode;
    }
    app::GameApp game(*parsed.options);
    return game.run();
}
