#pragma once
// Shared set-up for the core tests: an engine on a fake clock with an active
// scene, and a component that records the moments it receives.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace eng::test {

using Journal = std::vector<std::string>;

class Recorder : public Component {
public:
    Recorder(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onFirstFrame() override { note("first"); }
    void onFrameTick() override { note("tick"); }
    void onLateTick() override { note("late"); }
    void onPhysicsTick() override { note("physics"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    const std::string& label() const { return label_; }

protected:
    void note(const std::string& moment) { journal_->push_back(label_ + "." + moment); }

private:
    Journal* journal_;
    std::string label_;
};

struct EngineFixture {
    static constexpr double kFrame = 1.0 / 60.0;

    EngineFixture() : journal(), engine(makeConfig()) { scene = &engine.scenes().createActiveScene("Test"); }

    static EngineConfig makeConfig() {
        EngineConfig config;
        config.clock = std::make_unique<FakeClock>();
        return config;
    }
    void step(double seconds = kFrame) { engine.advance(seconds); }
    void steps(int n, double seconds = kFrame) { engine.run(n, seconds); }

    Journal journal;  // before the engine: its teardown still writes here
    Engine engine;
    Scene* scene = nullptr;
};

// Positions of entries in the journal (or -1), for order assertions.
inline int indexOf(const Journal& j, const std::string& entry) {
    for (std::size_t i = 0; i < j.size(); ++i)
        if (j[i] == entry) return static_cast<int>(i);
    return -1;
}

inline int countOf(const Journal& j, const std::string& entry) {
    int n = 0;
    for (const auto& e : j) n += e == entry;
    return n;
}

}  // namespace eng::test
