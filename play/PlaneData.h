#pragma once
// One garage plane as the try-a-plane offer sees it: its picture, and
// whether it no longer needs offering (content's flag, raised at run time).
#include <memory>

namespace eng {
struct Image;
}

namespace play {

struct PlaneData {
    std::shared_ptr<const eng::Image> PlaneImage;
    bool IsUnlock = false;
};

}  // namespace play
