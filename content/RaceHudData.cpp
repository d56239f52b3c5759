/*
 * Turns the race HUD's settings node into a RaceHudData. It starts from the struct's defaults and,
 * for each section present, checks the keys and overwrites the fields, passing the current value
 * as the fallback, so a missing section or key keeps its default. Rules that tie two fields
 * together are tested after both are read, on the merged values, so a single given value is also
 * held against the other's default.
 */
#include "content/RaceHudData.h"

#include "content/common/SceneEnvironment.h"
#include "engine/data/DataError.h"

namespace content {

namespace {

using eng::DataNode;

// A missing key gives the fallback whole, alpha included. A colour that is present replaces it
// whole: three numbers get alpha 1 from readColor, not the alpha of the fallback.
eng::Color color(const DataNode& o, std::string_view key, eng::Color fallback) {
    return o.has(key) ? SceneEnvironment::readColor(o.at(key)) : fallback;
}

}  // namespace

// The result is filled in a local and returned at the end, so an error thrown partway leaves the
// caller with no half-read data.
RaceHudData readRaceHud(const DataNode& root) {
    RaceHudData d;
    root.expectObject({"nextRing", "edgeArrow", "rivalMarkers", "planeMarker", "finishMoment", "speed"});
    if (const auto n = root.find("nextRing")) {
        n->expectObject({"color", "restColor", "scale", "pulse", "pulseSpeed", "glow"});
        d.ring.nextColor = color(*n, "color", d.ring.nextColor);
        d.ring.restColor = color(*n, "restColor", d.ring.restColor);
        d.ring.nextScale = n->number("scale", 0.1, 10.0, d.ring.nextScale);
        d.ring.pulse = n->number("pulse", 0.0, 1.0, d.ring.pulse);
        d.ring.pulseSpeed = n->number("pulseSpeed", 0.0, 50.0, d.ring.pulseSpeed);
        d.ring.glow = n->flag("glow", d.ring.glow);
    }
    if (const auto n = root.find("edgeArrow")) {
        n->expectObject({"margin", "topMargin", "size", "color"});
        d.edgeArrow.margin = n->number("margin", 0.0, 500.0, d.edgeArrow.margin);
        d.edgeArrow.topMargin = n->number("topMargin", 0.0, 500.0, d.edgeArrow.topMargin);
        d.edgeArrow.size = n->number("size", 4.0, 400.0, d.edgeArrow.size);
        d.edgeArrow.color = color(*n, "color", d.edgeArrow.color);
    }
    if (const auto n = root.find("rivalMarkers")) {
        n->expectObject({"nearDistance", "farDistance", "size", "color"});
        d.rivals.nearDistance = n->number("nearDistance", 0.0, 100000.0, d.rivals.nearDistance);
        d.rivals.farDistance = n->number("farDistance", 0.0, 100000.0, d.rivals.farDistance);
        // Equal distances are refused too, so the stretch between opaque and gone is longer than
        // zero. A file that gives only a farDistance of 100 is compared with the default
        // nearDistance of 120 and fails.
        if (d.rivals.farDistance <= d.rivals.nearDistance)
            n->at("farDistance").fail(eng::DataErrorKind::Invalid, "farDistance must be beyond nearDistance");
        d.rivals.size = n->number("size", 4.0, 400.0, d.rivals.size);
        d.rivals.color = color(*n, "color", d.rivals.color);
    }
    if (const auto n = root.find("planeMarker")) {
        n->expectObject({"height", "size", "bob", "color"});
        d.planeMarker.height = n->number("height", 0.0, 100.0, d.planeMarker.height);
        d.planeMarker.size = n->number("size", 4.0, 400.0, d.planeMarker.size);
        d.planeMarker.bob = n->number("bob", 0.0, 200.0, d.planeMarker.bob);
        d.planeMarker.color = color(*n, "color", d.planeMarker.color);
    }
    if (const auto n = root.find("finishMoment")) {
        n->expectObject({"delay", "duration"});
        // Each of the two times may be up to 4.5, so the ranges alone would allow a sum of 9; the
        // sum is tested below. The defaults pass with 0.2 + 4.2 = 4.4, while a delay of 1.0 with
        // the default duration gives 5.2 and fails.
        d.finish.delay = n->number("delay", 0.0, 4.5, d.finish.delay);
        d.finish.duration = n->number("duration", 0.1, 4.5, d.finish.duration);
        // The result panel comes 5 s after the finish: the moment must be over by then.
        if (d.finish.delay + d.finish.duration > 4.9f)
            n->fail(eng::DataErrorKind::Invalid, "delay + duration must end before the result panel (4.9 s)");
    }
    if (const auto n = root.find("speed")) {
        n->expectObject({"fovFromSpeed", "fovFullSpeed", "fovExtra", "linesFromSpeed", "linesFullSpeed", "lineCount", "lineAlpha"});
        d.speed.fovFromSpeed = n->number("fovFromSpeed", 0.0, 10000.0, d.speed.fovFromSpeed);
        d.speed.fovFullSpeed = n->number("fovFullSpeed", 0.0, 10000.0, d.speed.fovFullSpeed);
        d.speed.fovExtra = n->number("fovExtra", 0.0, 60.0, d.speed.fovExtra);
        d.speed.linesFromSpeed = n->number("linesFromSpeed", 0.0, 10000.0, d.speed.linesFromSpeed);
        d.speed.linesFullSpeed = n->number("linesFullSpeed", 0.0, 10000.0, d.speed.linesFullSpeed);
        d.speed.lineCount = n->integer("lineCount", 0, 200, d.speed.lineCount);
        d.speed.lineAlpha = n->number("lineAlpha", 0.0, 1.0, d.speed.lineAlpha);
        // The full speed must lie strictly above the starting speed, which keeps the span between
        // them above zero. With the default start of 40, a fovFullSpeed of 40 fails and 41 passes.
        if (d.speed.fovFullSpeed <= d.speed.fovFromSpeed)
            n->at("fovFullSpeed").fail(eng::DataErrorKind::Invalid, "fovFullSpeed must be above fovFromSpeed");
        // The lines have a speed span of their own, tested apart from the field of view's: by
        // default they start at 70, later than the widening at 40, and both are full at 200.
        if (d.speed.linesFullSpeed <= d.speed.linesFromSpeed)
            n->at("linesFullSpeed").fail(eng::DataErrorKind::Invalid, "linesFullSpeed must be above linesFromSpeed");
    }
    return d;
}

}  // namespace content
