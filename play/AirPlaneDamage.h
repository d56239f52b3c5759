#pragma once
// On the player's plane: turns hard contacts into a crash and a touch of the
// course boundary into a reload.
//
// A contact whose total impulse is longer than 5.0 (not equal) crashes the
// plane, at the start of the contact or while it lasts: the child "Follow
// Camera" is left standing where it was, the explosion and the wreck appear
// at the plane's last pose, the run ends as lost and the plane's object goes.
// The first touch of a collider tagged "Boundary" shows the HUD's boundary
// warning and reloads the scene 3 s later (scaled time); from then on no
// contact crashes the plane and no further boundary touch restarts anything.
// Contacts with colliders tagged "AIPlane" never do anything.
#include "engine/core/Component.h"
#include "engine/core/ObjectTemplate.h"

namespace eng {
struct Contact;
}

namespace play {

class AirPlaneDamage : public eng::Component {
public:
    static constexpr float kCrashImpulse = 5.0f;
    static constexpr float kRestartDelay = 3.0f;
    static constexpr const char* kFollowCameraName = "Follow Camera";

    eng::TemplateRef DestroyParticle;
    eng::TemplateRef DestroyedPlane;
    // The plane can still crash or start the boundary restart.
    bool callOnce = true;

    void onContactBegin(const eng::Contact& collision) override;
    void onContactStay(const eng::Contact& collision) override;
    void CheckHit(const eng::Contact& collision);
    void RestartScene();

private:
    void crash();
};

}  // namespace play
