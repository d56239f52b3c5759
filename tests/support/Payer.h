#pragma once
// A component for a rewarded ad to pay through: eng::Action(&payer, &Payer::Pay)
// as the reward action; `paid` counts the payouts.
#include "engine/core/Component.h"

namespace testsupport {

struct Payer : eng::Component {
    int paid = 0;
    void Pay() { ++paid; }
};

}  // namespace testsupport
