/*
 * Loads the action file and resolves each action once, so the accessors only hand out stored
 * references.
 */
#include "play/GameInputs.h"

#include "engine/data/DataFolder.h"

namespace play {

// The pointers lead into asset_, which must therefore be declared, and so initialised, before
// them.
GameInputs::GameInputs(const eng::InputSystem* input, const eng::DataFolder& content)
    : asset_(eng::InputActionAsset::fromFile(content.root() / kFile, kFile, input)),
      game_(&asset_.findMap("Game")),
      continue_(&game_->findAction("Continue")),
      board_(&game_->findAction("Board")),
      pause_(&game_->findAction("Pause")),
      nitro_(&game_->findAction("Nitro")),
      camera_(&game_->findAction("Camera")) {
    game_->enable();
}

}  // namespace play
