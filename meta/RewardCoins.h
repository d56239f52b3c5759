#pragma once
// A button that pays a random 50..199 coins for a watched rewarded ad and
// shows the amount on its reward panel.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class SceneObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng

namespace meta {

class RewardCoins : public eng::Component {
public:
    static constexpr int kMinCoins = 50;
    static constexpr int kMaxCoins = 199;

    // Fields in declared order (set by the scene builder).
    eng::Handle<eng::ui::Button> btn;  // declared; the button on this object is used instead
    eng::Handle<eng::SceneObject> RewardPanel;
    eng::Handle<eng::ui::Text> CoinsText;

    void onFirstFrame() override;
    void AddCoins();
};

}  // namespace meta
