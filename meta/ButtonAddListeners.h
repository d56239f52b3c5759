#pragma once
// A group of buttons that play one named effect when pressed.
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace eng::ui {
class Button;
}

namespace meta {

struct ButtonAddListeners {
    std::string Name;
    std::vector<eng::Handle<eng::ui::Button>> buttons;
};

}  // namespace meta
