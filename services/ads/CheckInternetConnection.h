#pragma once
// The no-network panel: its object survives scene loads, and every frame
// Panel is active exactly while the platform reports no network at all
// (neither carrier data nor a local network).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace services {

class CheckInternetConnection : public eng::Component {
public:
    eng::Handle<eng::SceneObject> Panel;

    void onCreate() override;
    void onFrameTick() override;
};

}  // namespace services
