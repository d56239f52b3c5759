#include "content/BuildList.h"

#include "content/demo/DemoScene.h"
#include "content/game/TestCourseScene.h"

namespace content {

std::vector<eng::SceneEntry> buildList() {
    return {
        {game::kTestCourseSceneName, game::buildTestCourseScene},
        {"Demo", buildDemoScene},
    };
}

}  // namespace content
