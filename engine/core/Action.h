#pragma once
// Comparable callbacks. An action is a target plus an operation; two actions
// are equal when both name the same target and the same member function, which
// is how the game removes listeners. A target that is a scene object or a
// component is held weakly: once it is destroyed the action does nothing.
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace eng {

// The identity of an operation: the bytes of a member-function pointer, or a
// unique number for a free-standing callback.
struct OperationId {
    std::array<unsigned char, 2 * sizeof(void*)> bytes{};
    std::uint64_t serial = 0;

    template <class M>
    static OperationId ofMember(M member) {
        static_assert(sizeof(M) <= sizeof(bytes));
        OperationId id;
        std::memcpy(id.bytes.data(), &member, sizeof(M));
        return id;
    }
    static OperationId unique() {
        static std::atomic<std::uint64_t> next{1};
        OperationId id;
        id.serial = next++;
        return id;
    }
    friend bool operator==(const OperationId&, const OperationId&) = default;
};

template <class... Args>
class BasicAction {
public:
    BasicAction() = default;

    // A free-standing callback; equal only to copies of itself.
    explicit BasicAction(std::function<void(Args...)> fn) : fn_(std::move(fn)), op_(OperationId::unique()) {}

    // A free-standing callback identified by a key object (for removal by key).
    BasicAction(const void* key, std::function<void(Args...)> fn)
        : target_(key), fn_(std::move(fn)), op_(OperationId::unique()) {
        op_.serial = 0;
    }

    template <class C, class R>
    BasicAction(C* target, R (C::*member)(Args...))
        : target_(target), fn_([target, member](Args... args) { (target->*member)(args...); }),
          op_(OperationId::ofMember(member)) {
        if constexpr (std::is_base_of_v<Object, C>) token_ = static_cast<const Object*>(target)->lifeToken();
    }

    void operator()(Args... args) const {
        if (token_ && !*token_) return;  // target destroyed: the action is gone with it
        if (fn_) fn_(args...);
    }

    bool targetAlive() const { return !token_ || *token_; }
    const void* target() const { return target_; }

    friend bool operator==(const BasicAction& a, const BasicAction& b) {
        return a.target_ == b.target_ && a.op_ == b.op_;
    }

private:
    const void* target_ = nullptr;
    std::shared_ptr<const bool> token_;
    std::function<void(Args...)> fn_;
    OperationId op_;
};

using Action = BasicAction<>;

}  // namespace eng
