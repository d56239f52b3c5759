#pragma once
// Base of everything a weak handle can point at (scene objects, components).
// Each object owns a shared "alive" flag; handles hold the flag and read the
// object as absent once it has been destroyed, so no reference can dangle.
#include <memory>

namespace eng {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *alive_ = false; }

    const std::shared_ptr<const bool>& lifeToken() const { return token_; }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<const bool> token_ = alive_;
};

}  // namespace eng
