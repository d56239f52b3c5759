#pragma once
// The garage's plane data display: the shown plane's name and its three bars.
#include "engine/core/Handle.h"

namespace eng::ui {
class Slider;
class Text;
}  // namespace eng::ui

namespace meta {

struct Specifiction {
    eng::Handle<eng::ui::Text> Name;
    eng::Handle<eng::ui::Slider> TopSpeed;
    eng::Handle<eng::ui::Slider> Acceleration;
    eng::Handle<eng::ui::Slider> Handling;
};

}  // namespace meta
