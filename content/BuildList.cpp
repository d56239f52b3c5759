#include "content/BuildList.h"

#include "content/demo/DemoScene.h"

namespace content {

std::vector<eng::SceneEntry> buildList() {
    return {
        {"Demo", buildDemoScene},
    };
}

}  // namespace content
