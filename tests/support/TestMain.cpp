// The main() of every test program: each case starts and ends with the game's
// statics at their initial values, so nothing one case leaves behind (an
// `instance` handle, a listener, a flag) reaches the next.
#include <gtest/gtest.h>

#include "engine/core/Lifetime.h"

namespace {

class StaticsReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { eng::StaticLifetimes::resetAll(); }
    void OnTestEnd(const ::testing::TestInfo&) override { eng::StaticLifetimes::resetAll(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new StaticsReset);
    return RUN_ALL_TESTS();
}
