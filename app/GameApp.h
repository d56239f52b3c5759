#pragma once
// The composition root: opens the saved settings, creates the engine with its
// systems, loads the first scene, and runs it windowed or headless.
#include <memory>
#include <string>

#include "app/BotSkill.h"
#include "app/CommandLine.h"

namespace eng {
class Engine;
}
namespace content {
class ContentLibrary;
}

namespace app {

class GameApp {
public:
    explicit GameApp(Options options);
    ~GameApp();

    // Runs to the end; returns the process exit code.
    int run();

private:
    int listScenes();
    int printSettings();
    bool setUpSystems();
    int resolveStartScene() const;  // -1 with an error line when unknown
    int runHeadless(int startScene);
    void loadFirstScene(int index);

    Options options_;
    std::shared_ptr<const content::ContentLibrary> library_;
    std::unique_ptr<eng::Engine> engine_;
    BotSkill skill_;            // the autoplay bot's, from --autoplay-skill
    std::string contentError_;  // a missing content folder or a refused data file: the game does not start
};

}  // namespace app
