#pragma once
// The part of the level controller (GameManager, in play/) that the other
// subsystems read: its static `instance`, the statics that carry a level
// choice and the plane list across scene loads, and the run state the AI
// planes look at. It lives below play/, flight/ and meta/ so that each can
// reach it without including the others; GameManager derives from it and
// adds the behaviour. Code in play/ reads the same statics through
// GameManager (`GameManager::instance`, `GameManager::Level`).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Lifetime.h"
#include "engine/core/ObjectTemplate.h"

namespace eng {
class SceneObject;
}

namespace play {

class GameManagerState : public eng::Component {
public:
    static inline eng::AppStatic<int> StarPick{0};
    static inline eng::SceneStatic<eng::Handle<GameManagerState>> instance;
    static inline eng::AppStatic<int> Level{0};
    static inline eng::AppStatic<std::vector<eng::TemplateRef>> Planes;

    std::vector<eng::Handle<eng::SceneObject>> AiPlanesList;
    bool AiWon = false;
    bool GameStatus = true;

    bool GameWon() const { return gameWon_; }
    void setGameWon(bool won) { gameWon_ = won; }

protected:
    bool gameWon_ = false;
};

}  // namespace play
