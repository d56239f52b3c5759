#pragma once
// Statics that say how long they live. The game names a few statics (the
// scene managers' `instance` handles, static events, flags that carry a
// choice from one scene into the next); each is declared as one of:
//
//   SceneStatic<T>  back to its initial value when the active scene unloads
//                   (the scene manager calls StaticLifetimes::sceneUnloaded()
//                   after the old scene's objects are destroyed);
//   AppStatic<T>    keeps its value across scene loads, for the program's life
//                   (also the `instance` of an object kept across scenes).
//
// A per-scene static is written by the scene's components once they are live
// (onCreate or later): the reset runs when the new scene replaces the old one,
// after the new scene was built but before it activates.
//
// Both go back to their initial values on StaticLifetimes::resetAll(), which
// tests call between cases so that nothing leaks from one case into the next.
// "Initial value" means a value made afresh from the declaration each time:
// a static holding a shared_ptr is given a maker (MakeEach) so that a reset
// yields a new object rather than the one that was filled since.
//
// A static registers itself when constructed and leaves the registry when
// destroyed, so one made in a test's scope is safe too. The values are only
// touched on the main thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace eng {

class StaticLifetimes {
public:
    enum class Kind { Scene, App };

    // Returns a key for remove().
    static std::uint64_t add(Kind kind, std::function<void()> reset) {
        const std::uint64_t key = ++nextKey();
        entries().push_back({key, kind, std::move(reset)});
        return key;
    }
    static void remove(std::uint64_t key) {
        std::erase_if(entries(), [key](const Entry& e) { return e.key == key; });
    }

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
        std::uint64_t key;
        Kind kind;
        std::function<void()> reset;
    };
    // Function-local: safe from any static initialiser, and destroyed only
    // after every static that registered before it was made.
    static std::vector<Entry>& entries() {
        static std::vector<Entry> list;
        return list;
    }
    static std::uint64_t& nextKey() {
        static std::uint64_t key = 0;
        return key;
    }
    static void run(bool all) {
        // A reset never adds or removes statics, so walking the list is safe.
        for (const Entry& e : entries())
            if (all || e.kind == Kind::Scene) e.reset();
    }
};

// A maker for the initial value: called at construction and at every reset.
template <class F>
struct MakeEach {
    F make;
};
template <class F>
MakeEach(F) -> MakeEach<F>;

namespace lifetime_detail {
template <class T>
concept PointerLike = requires(T& t) { t.operator->(); };
template <class T>
struct IsMakeEach : std::false_type {};
template <class F>
struct IsMakeEach<MakeEach<F>> : std::true_type {};
}  // namespace lifetime_detail

// The value behind a game static. Reads and writes go through the value:
// implicit conversion, assignment, `->` (reaching through to a handle's or a
// shared pointer's target, or to the members of any other value), `[]`, `*`
// and the handle's own `get()`, so code reads `GameManager::Level = 3`,
// `GameManager::instance.get()`, `GameManager::Planes->size()` or
// `Event->add(...)` much as if the static were the bare value.
template <class T, StaticLifetimes::Kind K>
class LifetimeStatic {
public:
    LifetimeStatic() : LifetimeStatic(MakeEach{[] { return T{}; }}) {}

    template <class F>
    explicit LifetimeStatic(MakeEach<F> maker) : make_(std::move(maker.make)), value_(make_()) {
        key_ = StaticLifetimes::add(K, [this] { value_ = make_(); });
    }

    // The initial value is built from copies of these arguments each time.
    template <class A, class... B>
        requires(!lifetime_detail::IsMakeEach<std::remove_cvref_t<A>>::value &&
                 !std::is_same_v<std::remove_cvref_t<A>, LifetimeStatic>)
    explicit LifetimeStatic(A&& first, B&&... rest)
        : LifetimeStatic(MakeEach{[args = std::make_tuple(std::forward<A>(first), std::forward<B>(rest)...)] {
              return std::make_from_tuple<T>(args);
          }}) {}

    ~LifetimeStatic() { StaticLifetimes::remove(key_); }
    LifetimeStatic(const LifetimeStatic&) = delete;
    LifetimeStatic& operator=(const LifetimeStatic&) = delete;

    template <class U>
        requires std::is_assignable_v<T&, U&&>
    LifetimeStatic& operator=(U&& v) {
        value_ = std::forward<U>(v);
        return *this;
    }

    // Compound assignment and stepping: C++ applies no conversion to the left
    // side of a built-in `+=`, so the static forwards them itself.
    template <class U>
        requires requires(T& t, U&& v) { t += std::forward<U>(v); }
    LifetimeStatic& operator+=(U&& v) {
        value_ += std::forward<U>(v);
        return *this;
    }
    template <class U>
        requires requires(T& t, U&& v) { t -= std::forward<U>(v); }
    LifetimeStatic& operator-=(U&& v) {
        value_ -= std::forward<U>(v);
        return *this;
    }
    LifetimeStatic& operator++()
        requires requires(T& t) { ++t; }
    {
        ++value_;
        return *this;
    }
    LifetimeStatic& operator--()
        requires requires(T& t) { --t; }
    {
        --value_;
        return *this;
    }

    T& value() { return value_; }
    const T& value() const { return value_; }
    operator T&() { return value_; }
    operator const T&() const { return value_; }

    decltype(auto) operator->() {
        if constexpr (lifetime_detail::PointerLike<T>)
            return (value_);  // the value's own `->` applies next
        else
            return &value_;
    }
    decltype(auto) operator->() const {
        if constexpr (lifetime_detail::PointerLike<const T>)
            return (value_);
        else
            return &value_;
    }
    decltype(auto) operator*() const
        requires requires(const T& t) { *t; }
    {
        return *value_;
    }
    template <class I>
    decltype(auto) operator[](I&& i)
        requires requires(T& t, I&& k) { t[std::forward<I>(k)]; }
    {
        return value_[std::forward<I>(i)];
    }
    template <class I>
    decltype(auto) operator[](I&& i) const
        requires requires(const T& t, I&& k) { t[std::forward<I>(k)]; }
    {
        return value_[std::forward<I>(i)];
    }
    // Walking a list held in a static: `for (auto& p : GameManager::Planes)`.
    auto begin() requires requires(T& t) { t.begin(); } { return value_.begin(); }
    auto end() requires requires(T& t) { t.end(); } { return value_.end(); }
    auto begin() const requires requires(const T& t) { t.begin(); } { return value_.begin(); }
    auto end() const requires requires(const T& t) { t.end(); } { return value_.end(); }
    // A handle's target (Handle::get), as `instance.get()`.
    auto get() const
        requires requires(const T& t) { t.get(); }
    {
        return value_.get();
    }

    // Compares by value, also for values whose `==` is a template (vectors,
    // shared pointers), which a conversion alone would not reach.
    template <class U>
        requires(!std::is_same_v<U, LifetimeStatic> && requires(const T& t, const U& u) { t == u; })
    friend bool operator==(const LifetimeStatic& a, const U& b) {
        return a.value_ == b;
    }

    // Handles and the like test as present or absent; arithmetic values
    // convert to bool through their own implicit conversion instead.
    explicit operator bool() const
        requires(!std::is_arithmetic_v<T> && std::is_constructible_v<bool, const T&>)
    {
        return static_cast<bool>(value_);
    }

private:
    std::function<T()> make_;
    T value_;
    std::uint64_t key_ = 0;
};

// A class whose `instance` handle is kept in a base it shares with lower
// layers republishes that handle typed as itself, without a second static:
//   static constexpr StaticHandleAs<GameManager, GameManagerState::instance> instance{};
// reads `instance.get()`, `instance->x`, `if (instance)`, and `instance = this`
// writes the base's handle. A target of another derived type reads as absent.
template <class T, auto& Source>
struct StaticHandleAs {
    T* get() const { return dynamic_cast<T*>(Source.get()); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    const StaticHandleAs& operator=(T* target) const {
        Source = target;
        return *this;
    }
};

template <class T>
using SceneStatic = LifetimeStatic<T, StaticLifetimes::Kind::Scene>;
template <class T>
using AppStatic = LifetimeStatic<T, StaticLifetimes::Kind::App>;

}  // namespace eng
