/*
 * Checks the ghost's tint and lighting choice before handing them on. An alpha of exactly 0.05 or
 * 0.95 still passes, and a file without "unlit" gives a lit ghost.
 */
#include "content/GhostLookReader.h"

#include "content/common/SceneEnvironment.h"
#include "engine/data/DataError.h"

namespace content {

GhostLookData GhostLookReader::read(const eng::DataDocument& doc) {
    const eng::DataNode root = doc.root();
    root.expectObject({"tint", "unlit"});
    GhostLookData out;
    out.tint = SceneEnvironment::readColor(root.at("tint"));
    if (out.tint.a < 0.05f || out.tint.a > 0.95f)
        root.at("tint").fail(eng::DataErrorKind::OutOfRange, "the alpha must be from 0.05 to 0.95, or the ghost is invisible or solid");
    out.unlit = root.flag("unlit", false);
    return out;
}

}  // namespace content
