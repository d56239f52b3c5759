#include "meta/Prefs.h"

#include <cassert>

#include "engine/core/Engine.h"

namespace meta {

eng::SettingsStore& prefs() {
    eng::Engine* engine = eng::Engine::current();
    assert(engine && "the saved state is used only while the engine runs");
    return engine->settings();
}

}  // namespace meta
