#pragma once
// Pictures made in code for the HUD (the game ships no image files): white
// shapes with soft edges on transparent ground, tinted by the widget's
// colour, and the two instrument ladders the flight instruments scroll.
#include <memory>

#include "engine/render/DrawList2D.h"

namespace content::game {

struct ContentArt {
    // A five-pointed star, white with a dark rim, 128 x 128.
    static std::shared_ptr<eng::Image> star();
    // A coin: a white disc with an inner ring and a darker rim, 96 x 96.
    static std::shared_ptr<eng::Image> coin();
    // A downward chevron (a pointer for tutorial hints), 96 x 64.
    static std::shared_ptr<eng::Image> chevron();
    // The altitude ladder: one texture height is 50 units of altitude, with a
    // long tick every 10 units and a short one every 5; 64 x 256, repeating.
    static std::shared_ptr<eng::Image> altitudeLadder();
    // The bank ladder: one texture height is 50 degrees, a long tick every 10
    // and a dot every 5; 64 x 256, repeating.
    static std::shared_ptr<eng::Image> bankLadder();
};

}  // namespace content::game
