#pragma once
// The settings panel: the music and sound volume sliders (the sound manager
// binds and stores them), the "invert pitch" toggle stored under
// "InvertPitch" as 0 or 1, and the close button back to the main panel.
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"

namespace meta {
class MainMenu;
}

namespace content {

class MenuWidgets;

class SettingsScreen {
public:
    struct Sliders {
        eng::Handle<eng::ui::Slider> music;
        eng::Handle<eng::ui::Slider> sound;
    };
    static Sliders build(MenuWidgets& w, meta::MainMenu& menu, eng::SceneObject& panel);
};

}  // namespace content
