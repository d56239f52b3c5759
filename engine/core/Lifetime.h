#pragma once
// Statics that say how long they live. The game names a few statics (the
// scene managers' `instance` handles, static events, flags that carry a
// choice from one scene into the next); each is declared as one of:
//
//   SceneStatic<T>  back to its initial value when the active scene unloads
//                   (the scene manager calls StaticLifetimes::sceneUnloaded()
//                   after the old scene's objects are destroyed);
//   AppStatic<T>    keeps its value across scene loads, for the program's life.
//
// Both go back to their initial values on StaticLifetimes::resetAll(), which
// tests call between cases so that nothing leaks from one case into the next.
// Registration happens during static initialisation and is never undone; the
// values themselves are only touched on the main thread.
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

class StaticLifetimes {
public:
    enum class Kind { Scene, App };

    static void add(Kind kind, std::function<void()> reset) { entries().push_back({kind, std::move(reset)}); }

    // The active scene's objects are gone: per-scene statics start over.
    static void sceneUnloaded() { run(false); }
    // Every game static starts over (tests, between cases).
    static void resetAll() { run(true); }

    static std::size_t count(Kind kind) {
        std::size_t n = 0;
        for (const Entry& e : entries()) n += e.kind == kind ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        Kind kind;
        std::function<void()> reset;
    };
    static std::vector<Entry>& entries() {
        static std::vector<Entry> list;  // function-local: safe from any static initialiser
        return list;
    }
    static void run(bool all) {
        for (const Entry& e : entries())
            if (all || e.kind == Kind::Scene) e.reset();
    }
};

// The value behind a game static. Reads and writes go through the value
// (implicit conversion, assignment, `->` reaching through to a handle's
// target), so code reads `GameManager::Level = 3` or `GameManager::instance->x`
// as if the static were the bare value.
template <class T, StaticLifetimes::Kind K>
class LifetimeStatic {
public:
    LifetimeStatic() : LifetimeStatic(T{}) {}
    template <class... A>
    explicit LifetimeStatic(A&&... initial) : initial_(std::forward<A>(initial)...), value_(initial_) {
        StaticLifetimes::add(K, [this] { value_ = initial_; });
    }
    LifetimeStatic(const LifetimeStatic&) = delete;
    LifetimeStatic& operator=(const LifetimeStatic&) = delete;

    template <class U, class = std::enable_if_t<std::is_assignable_v<T&, U&&>>>
    LifetimeStatic& operator=(U&& v) {
        value_ = std::forward<U>(v);
        return *this;
    }

    T& get() { return value_; }
    const T& get() const { return value_; }
    operator T&() { return value_; }
    operator const T&() const { return value_; }

    // `instance->member` on a handle: the handle's own `->` applies next.
    T& operator->() { return value_; }
    const T& operator->() const { return value_; }

    // Handles and the like test as present or absent; arithmetic values
    // convert to bool through their own implicit conversion instead.
    explicit operator bool() const
        requires(!std::is_arithmetic_v<T> && std::is_constructible_v<bool, const T&>)
    {
        return static_cast<bool>(value_);
    }

private:
    const T initial_;
    T value_;
};

template <class T>
using SceneStatic = LifetimeStatic<T, StaticLifetimes::Kind::Scene>;
template <class T>
using AppStatic = LifetimeStatic<T, StaticLifetimes::Kind::App>;

}  // namespace eng
