#pragma once
// How the race reads on screen (hud/race.json): the look of the ring to fly
// through next, the edge arrow toward it, the markers over the rival planes
// and the parked plane, the finish moment's timing and the sense of speed in
// flight. readRaceHud throws eng::DataError naming the file and the place.
#include "engine/data/DataNode.h"
#include "engine/render/DrawList2D.h"

namespace content {

struct RaceHudData {
    struct Ring {
        eng::Color nextColor{1.0f, 0.2f, 0.75f, 1.0f};
        eng::Color restColor{0.9f, 0.9f, 0.95f, 1.0f};
        float nextScale = 1.3f;   // the next ring's size over its course size
        float pulse = 0.08f;      // share of that size it breathes by
        float pulseSpeed = 5.0f;  // radians per second
        bool glow = true;         // the next ring unlit and unfogged: as bright far away as near
    } ring;
    struct EdgeArrow {
        float margin = 90.0f;      // canvas units from the screen's edge
        float topMargin = 360.0f;  // from the top edge: below the instruments
        float size = 70.0f;
        eng::Color color{1.0f, 0.2f, 0.75f, 1.0f};
    } edgeArrow;
    struct Markers {
        float nearDistance = 120.0f;  // fully opaque within
        float farDistance = 1600.0f;  // gone beyond
        float size = 30.0f;
        eng::Color color{1.0f, 0.35f, 0.2f, 1.0f};
    } rivals;
    struct PlaneMarker {
        float height = 4.0f;  // world units over the plane's origin
        float size = 44.0f;
        float bob = 10.0f;    // canvas units of up and down
        eng::Color color{1.0f, 0.85f, 0.1f, 1.0f};
    } planeMarker;
    struct Finish {
        float delay = 0.2f;     // after the finish line
        float duration = 4.2f;  // stays within the wait before the result panel
    } finish;
    struct Speed {
        float fovFromSpeed = 40.0f;  // world units per second where widening starts
        float fovFullSpeed = 200.0f;
        float fovExtra = 16.0f;      // degrees added at full speed
        float linesFromSpeed = 70.0f;
        float linesFullSpeed = 200.0f;
        int lineCount = 28;
        float lineAlpha = 0.4f;
    } speed;
};

RaceHudData readRaceHud(const eng::DataNode& root);

}  // namespace content
