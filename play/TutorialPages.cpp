/*
 * Creation and every late tick run the same pass, which asks the animator about each page's state
 * by name. Without an animator no state matches, so all pages are hidden.
 */
#include "play/TutorialPages.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"

namespace play {

std::string TutorialPages::stateName(int page) { return "Page " + std::to_string(page); }

void TutorialPages::onCreate() {
    animator_ = getComponent<eng::Animator>();
    show();
}

void TutorialPages::onLateTick() { show(); }

void TutorialPages::show() {
    const eng::Animator* a = animator_.get();
    shown_ = -1;
    bool covered = false;
    for (const auto& cover : coveredBy)
        if (const eng::SceneObject* o = cover.get(); o && o->activeInHierarchy()) covered = true;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const bool current = a && a->isInState(stateName(static_cast<int>(i)));
        // Recorded even while covered, so shownPage() still tells which page the tutorial is on.
        if (current) shown_ = static_cast<int>(i);
        const bool visible = current && !covered;
        // Switched only on a change, not every tick.
        if (eng::SceneObject* page = pages[i].get(); page && page->activeSelf() != visible) page->setActive(visible);
    }
}

}  // namespace play
