/*
 * Turns a tween's data node into settings and supplies the easing curves. fromData() reads the
 * property first, because it decides both the rest value and the shape and range that readValue()
 * accepts for `from` and `to`. Names go through tables in named(), so a new enum value needs a
 * table entry before content can use it.
 */
#include "engine/ui/UiTweenSettings.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace eng::ui {

namespace {

constexpr float kPi = 3.14159265358979f;

// The match is exact, case included. On a miss the error lists the accepted names from the same
// table, such as "once, loop, pingPong". No value is returned after fail(), so this relies on
// fail() not returning.
template <class E, std::size_t N>
E named(const DataNode& node, const char* what, const std::pair<const char*, E> (&names)[N]) {
    const std::string text = node.asText();
    for (const auto& [name, value] : names)
        if (text == name) return value;
    std::string known;
    for (const auto& [name, value] : names) known += known.empty() ? name : std::string(", ") + name;
    node.fail(DataErrorKind::Invalid, "unknown " + std::string(what) + " \"" + text + "\" (known: " + known + ")");
}

// Packs the value into the components apply() later reads. A scale of 1.5 becomes {1.5, 1.5, 0,
// 0}; a colour of three numbers gets alpha 1.
Vec4 readValue(const DataNode& node, UiTweenSettings::Property property) {
    using P = UiTweenSettings::Property;
    Vec4 v = UiTweenSettings::restValue(property);
    switch (property) {
        case P::Scale: {
            if (node.json().is_number()) {
                const float s = static_cast<float>(node.asNumber(-100.0, 100.0));
                return {s, s, 0, 0};
            }
            const std::vector<float> n = node.asNumbers(2, 2, -100.0, 100.0);
            return {n[0], n[1], 0, 0};
        }
        case P::Offset: {
            const std::vector<float> n = node.asNumbers(2, 2, -100000.0, 100000.0);
            return {n[0], n[1], 0, 0};
        }
        case P::Rotation: v.x = static_cast<float>(node.asNumber(-36000.0, 36000.0)); return v;
        case P::Alpha: v.x = static_cast<float>(node.asNumber(0.0, 1.0)); return v;
        case P::Color: {
            const std::vector<float> n = node.asNumbers(3, 4, 0.0, 1.0);
            return {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.0f};
        }
    }
    return v;
}

}  // namespace

Vec4 UiTweenSettings::restValue(Property property) {
    switch (property) {
        case Property::Scale: return {1, 1, 0, 0};
        case Property::Rotation:
        case Property::Offset: return Vec4(0.0f);
        case Property::Alpha: return {1, 0, 0, 0};
        case Property::Color: return Vec4(1.0f);
    }
    return Vec4(0.0f);
}

UiTweenSettings UiTweenSettings::fromData(const DataNode& node) {
    node.expectObject({"property", "from", "to", "duration", "delay", "easing", "loop", "unscaledTime"});
    static constexpr std::pair<const char*, Property> kProperties[] = {
        {"scale", Property::Scale}, {"rotation", Property::Rotation}, {"alpha", Property::Alpha},
        {"color", Property::Color}, {"offset", Property::Offset}};
    static constexpr std::pair<const char*, Easing> kEasings[] = {
        {"linear", Easing::Linear}, {"easeOut", Easing::EaseOut}, {"backOut", Easing::BackOut},
        {"sinePingPong", Easing::SinePingPong}};
    static constexpr std::pair<const char*, Loop> kLoops[] = {
        {"once", Loop::Once}, {"loop", Loop::Loop}, {"pingPong", Loop::PingPong}};
    UiTweenSettings s;
    if (auto p = node.find("property")) s.property = named(*p, "property", kProperties);
    // Both ends start at rest so that content can name just one: property "alpha" with `from` 0
    // fades in from 0 to 1. This must follow the property and precede the two reads.
    s.from = s.to = restValue(s.property);
    if (auto f = node.find("from")) s.from = readValue(*f, s.property);
    if (auto t = node.find("to")) s.to = readValue(*t, s.property);
    s.duration = node.number("duration", 0.0, 3600.0, s.duration);
    s.delay = node.number("delay", 0.0, 3600.0, s.delay);
    if (auto e = node.find("easing")) s.easing = named(*e, "easing", kEasings);
    if (auto l = node.find("loop")) s.loop = named(*l, "loop", kLoops);
    s.unscaledTime = node.flag("unscaledTime", s.unscaledTime);
    return s;
}

float UiTweenSettings::ease(Easing easing, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (easing) {
        case Easing::Linear: return t;
        // Cubic, fast at first: t = 0.5 gives 1 - 0.125 = 0.875.
        case Easing::EaseOut: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        // Starts at 0 and ends at 1 but passes 1 in between: t = 0.5 gives 1 - 0.338 + 0.425,
        // about 1.09.
        case Easing::BackOut: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
            const float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
        // A full cosine period: 0 at t = 0, 0.5 at 0.25, 1 at 0.5 and 0 again at 1, so repeated
        // cycles join without a jump.
        case Easing::SinePingPong: return 0.5f - 0.5f * std::cos(2.0f * kPi * t);
    }
    return t;
}

}  // namespace eng::ui
