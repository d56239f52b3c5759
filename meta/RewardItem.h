#pragma once
// One entry of the daily reward cycle, set by scene content: its button
// (pressable only on the day it is due), the label with its coins and the
// coins it pays.
#include "engine/core/Handle.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace meta {

struct RewardItem {
    eng::Handle<eng::ui::Button> ButtonOject;
    eng::Handle<eng::ui::Text> CoinText;
    int CoinsReward = 0;
};

}  // namespace meta
