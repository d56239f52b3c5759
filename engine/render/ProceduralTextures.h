#pragma once
// Small textures made in code (the game ships no image files): arrows and
// dashes for course lines, a soft round dot for particles, plain white.
// White shapes on transparent ground, to be tinted by the material colour.
// Each call makes a new image.
#include <memory>

#include "engine/render/DrawList2D.h"

namespace eng {

struct ProceduralTextures {
    // One chevron per tile pointing toward +u (along a line), 64 x 32.
    static std::shared_ptr<Image> arrows();
    // One dash per tile, filling the middle half of u, 32 x 8.
    static std::shared_ptr<Image> dashes();
    // A round dot fading from an opaque centre to a transparent rim, 32 x 32.
    static std::shared_ptr<Image> softDot();
    static std::shared_ptr<Image> white();
};

}  // namespace eng
