#pragma once
// The shape of Firebase's app start-up as the game calls it: the asynchronous
// dependency check, whose continuation runs on the main thread (when the
// dispatch queue is drained) with the dependency status.
#include <functional>

namespace firebase {

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdateRequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

class FirebaseApp {
public:
    using DependencyCallback = std::function<void(DependencyStatus)>;

    virtual ~FirebaseApp() = default;

    virtual void CheckAndFixDependenciesAsync(DependencyCallback continuation) = 0;
};

}  // namespace firebase
