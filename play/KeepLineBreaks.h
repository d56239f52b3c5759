#pragma once
// Fixes a wrapped label's line breaks where they fall at its built size, so
// that a panel animation scaling the label's font (while its box keeps its
// size, or scales in whole font steps) never moves a word to another line
// mid-animation. On creation it breaks the text as it would show at full
// size, writes the breaks into the text and switches wrapping off. Without a
// UI system or a font nothing changes.
#include "engine/core/Component.h"

namespace play {

class KeepLineBreaks : public eng::Component {
public:
    void onCreate() override;
};

}  // namespace play
