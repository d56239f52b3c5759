#pragma once
// The virtual input-axis registry: named float axes and named buttons that
// producers (stick widgets, key readers, throttle and brake widgets) write and
// readers (flight controls, instruments) read by name.
//
// A producer creates its own axis or button objects and registers them. A
// name belongs to whichever object was registered under it last: registering
// a second object under the same name takes the name over, and the first
// object then reaches nobody (writes to it are kept in it, but readers by
// name see the new one). Unregistering removes the name. Reading a name that
// nobody registered gives 0 for an axis and "released" for a button.
//
// The registry is owned by the InputSystem (InputSystem::axes()); there is
// no global instance. Objects are shared: the registry keeps a registered
// object alive after its producer went away, so its last value stays
// readable until someone else takes the name.
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class VirtualAxis {
public:
    explicit VirtualAxis(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    float value() const { return value_; }
    void update(float value) { value_ = value; }
    void reset() { value_ = 0.0f; }

private:
    std::string name_;
    float value_ = 0.0f;
};

class VirtualButton {
public:
    explicit VirtualButton(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    bool pressed() const { return pressed_; }
    void press() { pressed_ = true; }
    void release() { pressed_ = false; }
    void set(bool pressed) { pressed_ = pressed; }

private:
    std::string name_;
    bool pressed_ = false;
};

class AxisRegistry {
public:
    // Axes.
    bool axisExists(std::string_view name) const;
    // Registers `axis` under its name, taking the name over from any object
    // registered before. A null pointer is ignored.
    void registerAxis(std::shared_ptr<VirtualAxis> axis);
    // Creates a fresh axis with this name and registers it.
    std::shared_ptr<VirtualAxis> createAxis(std::string name);
    // Removes the name; no effect when it is not registered.
    void unregisterAxis(std::string_view name);
    // The value of the axis registered under `name`, or 0.
    float axis(std::string_view name) const;
    // The object currently registered under `name`, or null.
    std::shared_ptr<VirtualAxis> findAxis(std::string_view name) const;

    // Buttons, with the same ownership rules.
    bool buttonExists(std::string_view name) const;
    void registerButton(std::shared_ptr<VirtualButton> button);
    std::shared_ptr<VirtualButton> createButton(std::string name);
    void unregisterButton(std::string_view name);
    // Whether the button registered under `name` is held (false when absent).
    bool button(std::string_view name) const;
    std::shared_ptr<VirtualButton> findButton(std::string_view name) const;

    // Every axis value and button back to 0 / released (the names stay).
    void resetAll();

private:
    std::map<std::string, std::shared_ptr<VirtualAxis>, std::less<>> axes_;
    std::map<std::string, std::shared_ptr<VirtualButton>, std::less<>> buttons_;
};

}  // namespace eng
