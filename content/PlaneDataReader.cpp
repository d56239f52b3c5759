/*
 * Lays the optional parts of a plane record over a PlaneData that already holds its defaults.
 * Outside the bars, each read takes the field's current value as its fallback, so an absent key
 * leaves the field as it was. Fields are written one after another into the caller's object: when
 * an error is thrown partway, those read before it stay changed.
 */
#include "content/PlaneDataReader.h"

#include <string>
#include <utility>

#include "content/ContentData.h"

namespace content {

namespace {

using eng::DataErrorKind;
using eng::DataNode;

// Compares the text with each word exactly and returns the value paired with the match. The words
// passed over are gathered for the error, so a nose of "flat" gives "'flat' is not one of radial,
// pointed". Nothing is returned after the fail call, so that call must throw.
template <class E>
E option(const DataNode& n, std::initializer_list<std::pair<const char*, E>> options) {
    const std::string value = n.asText();
    std::string known;
    for (const auto& [word, e] : options) {
        if (value == word) return e;
        known += (known.empty() ? "" : ", ") + std::string(word);
    }
    n.fail(DataErrorKind::Invalid, "'" + value + "' is not one of " + known);
}

void readShape(const DataNode& n, game::PlaneShape& s) {
    n.expectObject({"wingSpan", "wingChord", "wingSweep", "wingTaper", "wingDihedral", "tail", "engines", "canard",
                    "fuselageLength", "nose"});
    // Bounds keep every part on the airframe: the gear, the colliders and the
    // propeller stay where they are for every shape.
    s.wingSpan = n.number("wingSpan", 4.0, 9.0, s.wingSpan);
    s.wingChord = n.number("wingChord", 0.6, 1.8, s.wingChord);
    s.wingSweep = n.number("wingSweep", -10.0, 40.0, s.wingSweep);
    s.wingTaper = n.number("wingTaper", 0.3, 1.0, s.wingTaper);
    s.wingDihedral = n.number("wingDihedral", -5.0, 12.0, s.wingDihedral);
    if (auto tail = n.find("tail"))
        s.tail = option<game::TailLayout>(*tail, {{"conventional", game::TailLayout::Conventional},
                                                  {"tTail", game::TailLayout::TTail},
                                                  {"twin", game::TailLayout::Twin},
                                                  {"twinBoom", game::TailLayout::TwinBoom}});
    if (auto engines = n.find("engines")) {
        // The range lets 1, 2 and 3 through and the next line refuses 2, which leaves 1 and 3.
        s.engines = engines->asInt(1, 3);
        if (s.engines == 2) engines->fail(DataErrorKind::Invalid, "1 (the nose) or 3 (the nose and one on each wing)");
    }
    s.canard = n.flag("canard", s.canard);
    s.fuselageLength = n.number("fuselageLength", 0.7, 1.5, s.fuselageLength);
    if (auto nose = n.find("nose"))
        s.nose = option<game::NoseShape>(*nose, {{"radial", game::NoseShape::Radial}, {"pointed", game::NoseShape::Pointed}});
}

}  // namespace

void PlaneDataReader::read(const DataNode& plane, PlaneData& out) {
    if (auto shape = plane.find(kShape)) readShape(*shape, out.look.shape);
    out.price = plane.integer(kPrice, 0, 1000000000, out.price);
    out.adsToUnlock = plane.integer(kAdsToUnlock, 0, 1000, out.adsToUnlock);
    // The three bars are read without a fallback, unlike the fields around them, so once a "bars"
    // object is present the values already in out play no part.
    if (auto bars = plane.find(kBars)) {
        bars->expectObject({"topSpeed", "acceleration", "handling"});
        out.barTopSpeed = bars->number("topSpeed", 0.0, 1.0);
        out.barAcceleration = bars->number("acceleration", 0.0, 1.0);
        out.barHandling = bars->number("handling", 0.0, 1.0);
    }
    if (auto controls = plane.find(kControls)) {
        controls->expectObject({"maxRollAngle", "maxPitchAngle"});
        out.maxRollAngle = controls->number("maxRollAngle", 10.0, 90.0, out.maxRollAngle);
        out.maxPitchAngle = controls->number("maxPitchAngle", 10.0, 90.0, out.maxPitchAngle);
    }
}

}  // namespace content
