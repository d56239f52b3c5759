/*
 * Assigns this component's templates to the static list on creation.
 */
#include "play/InGamePlanes.h"

#include "play/GameManager.h"

namespace play {

void InGamePlanes::onCreate() { GameManager::Planes = Planes; }

}  // namespace play
