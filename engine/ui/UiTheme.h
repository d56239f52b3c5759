#pragma once
// The game's look in one place: colours, corner radii, outline, shadow and
// text sizes (in canvas units of the 1920x1080 reference), and the tints
// buttons take when hovered, pressed or disabled. The builders in
// UiBuilder.h read it so that every screen looks alike.
#include "engine/math/Types.h"
#include "engine/render/DrawList2D.h"

namespace eng::ui {

struct UiTheme {
    // Palette: bright, saturated, readable on a sky.
    Color primary{1.00f, 0.60f, 0.10f, 1.0f};    // orange: main actions
    Color secondary{0.16f, 0.62f, 0.98f, 1.0f};  // sky blue
    Color success{0.30f, 0.80f, 0.25f, 1.0f};    // green: rewards, go
    Color danger{0.93f, 0.25f, 0.28f, 1.0f};     // red: close, fail
    Color gold{1.00f, 0.82f, 0.16f, 1.0f};       // coins, stars
    Color panel{0.09f, 0.15f, 0.32f, 0.94f};     // deep navy panels
    Color panelOutline{1.0f, 1.0f, 1.0f, 0.85f};
    Color track{0.03f, 0.06f, 0.16f, 0.75f};     // slider and gauge tracks
    Color text{1.0f, 1.0f, 1.0f, 1.0f};
    Color textOutline{0.05f, 0.07f, 0.18f, 0.95f};
    Color shadow{0.0f, 0.0f, 0.08f, 0.40f};

    float panelRadius = 36.0f;
    float buttonRadius = 28.0f;
    float outlineWidth = 4.0f;
    Vec2 shadowOffset{0.0f, -8.0f};
    float shadowBlur = 14.0f;

    float titleSize = 72.0f;
    float bodySize = 40.0f;
    float buttonTextSize = 46.0f;
    float textOutlineWidth = 3.0f;

    Vec2 buttonSize{360.0f, 120.0f};

    // Button states multiply the colours of the button and everything on it.
    Color hoverTint{1.12f, 1.12f, 1.12f, 1.0f};
    Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledTint{0.80f, 0.80f, 0.80f, 0.70f};
    float disabledSaturation = 0.10f;  // 0: grey, 1: full colour
};

}  // namespace eng::ui
