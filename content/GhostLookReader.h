#pragma once
// Reads planes/ghost.json: {"tint": [r, g, b, a], "unlit": bool (optional)}.
// The tint's alpha is the ghost's opacity, kept visible (0.05..0.95).
#include "content/ContentData.h"
#include "engine/data/DataDocument.h"

namespace content {

class GhostLookReader {
public:
    // Throws eng::DataError naming the file and the field.
    static GhostLookData read(const eng::DataDocument& doc);
};

}  // namespace content
