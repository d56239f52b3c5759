#pragma once
// A button that adds a fixed number of coins per press, without an ad.
#include "engine/core/Component.h"

namespace meta {

class CoinTest : public eng::Component {
public:
    int CoinsAmount = 0;  // set by the scene builder

    void onFirstFrame() override;
    void AddCoins();
};

}  // namespace meta
