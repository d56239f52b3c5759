#include "content/BuildList.h"

#include "content/SpinDemo.h"

namespace content {

std::vector<eng::SceneEntry> buildList() {
    return {
        {"Demo", buildSpinDemo},
    };
}

}  // namespace content
