/*
 * Works out the group's wanted state afresh from the panels' state in the hierarchy, counting a
 * null panel as closed.
 */
#include "play/WinPanelContent.h"

#include "engine/core/SceneObject.h"

namespace play {

void WinPanelContent::onLateTick() {
    eng::SceneObject* group = content.get();
    if (!group) return;
    bool open = false;
    for (const auto& p : panels)
        if (const eng::SceneObject* panel = p.get(); panel && panel->activeInHierarchy()) open = true;
    // Written on a change alone, so the usual tick leaves the group untouched.
    if (group->activeSelf() != open) group->setActive(open);
}

}  // namespace play
