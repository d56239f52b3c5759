// The data-file loader: any text parses into a document or is refused with
// a DataError, and a schema walk over whatever parsed (every accessor at
// every place) returns values inside the ranges it asked for or refuses
// with a DataError naming the file; nothing else ever leaves.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/data/DataDocument.h"
#include "engine/data/DataError.h"
#include "engine/data/DataNode.h"
#include "fuzz/FuzzCheck.h"

namespace {

const std::string kFile = "fuzz.json";

// Holds for each DataError caught here: it carries the name given to parse, its message starts
// with that name, and the problem text is not empty.
void requireNamed(const eng::DataError& e) {
    FUZZ_REQUIRE(e.file() == kFile);
    FUZZ_REQUIRE(std::string_view(e.what()).substr(0, kFile.size()) == kFile);
    FUZZ_REQUIRE(!e.problem().empty());
}

// Runs one accessor and accepts a DataError as a valid outcome. Other exception types are not
// caught, so they escape the target and end the run as a failure. A broken FUZZ_REQUIRE aborts, so
// it cannot be swallowed here either.
template <class F>
void attempt(F&& f) {
    try {
        f();
    } catch (const eng::DataError& e) {
        requireNamed(e);
    }
}

// Tries the accessors on this node whatever its type, then descends into members or items. The
// budget is passed by reference and shared by the whole recursion, so it caps the total number of
// nodes examined, not the nodes per branch.
void walk(const eng::DataNode& node, int depth, std::size_t& budget) {
    // The root is depth 0 and each step into a member or item adds one. The check comes before the
    // budget test, so it also covers nodes that are then skipped.
    FUZZ_REQUIRE(depth <= eng::DataDocument::kMaxDepth + 1);
    if (budget == 0) return;
    --budget;
    attempt([&] { (void)node.asText(); });
    attempt([&] {
        const double v = node.asNumber(-10.0, 10.0);
        FUZZ_REQUIRE(std::isfinite(v) && v >= -10.0 && v <= 10.0);
    });
    attempt([&] {
        const int v = node.asInt(-1000, 1000);
        FUZZ_REQUIRE(v >= -1000 && v <= 1000);
    });
    attempt([&] { (void)node.asFlag(); });
    attempt([&] {
        const eng::Vec3 v = node.asVec3();
        FUZZ_REQUIRE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    });
    attempt([&] {
        const auto v = node.asNumbers(1, 4, 0.0, 1.0);
        FUZZ_REQUIRE(v.size() >= 1 && v.size() <= 4);
        for (float f : v) FUZZ_REQUIRE(f >= 0.0f && f <= 1.0f);
    });
    attempt([&] { FUZZ_REQUIRE(node.asList(0, 3).size() <= 3); });
    attempt([&] { node.expectObject({"name", "a", "b"}); });
    if (node.json().is_object()) {
        for (auto it = node.json().begin(); it != node.json().end(); ++it) {
            const std::string key = it.key();
            FUZZ_REQUIRE(node.has(key));
            attempt([&] {
                const int v = node.integer(key, 0, 5, 3);
                FUZZ_REQUIRE(v >= 0 && v <= 5);
            });
            attempt([&] {
                const float v = node.number(key, -1.0, 1.0);
                FUZZ_REQUIRE(v >= -1.0f && v <= 1.0f);
            });
            attempt([&] { (void)node.text(key, "fallback"); });
            attempt([&] { (void)node.flag(key, false); });
            attempt([&] { (void)node.vec3(key, eng::Vec3(0.0f)); });
            attempt([&] { (void)node.optionalList(key); });
            attempt([&] {
                // The nested walk wraps its own accessor calls in attempt, so a refusal deep
                // inside does not stop the remaining accessors or sibling keys from being tried.
                const eng::DataNode child = node.at(key);
                FUZZ_REQUIRE(child.file() == kFile);
                walk(child, depth + 1, budget);
            });
        }
        attempt([&] { (void)node.at("surely-absent"); });
        // The input may really contain this key, so its absence is not required; only that a key
        // which find returns is also reported by has.
        FUZZ_REQUIRE(!node.find("surely-absent") || node.has("surely-absent"));
    } else if (node.json().is_array()) {
        // If asList refuses the array, its items are not visited, and the refusal is still checked
        // for its file name.
        attempt([&] {
            for (const eng::DataNode& item : node.asList()) walk(item, depth + 1, budget);
        });
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        // Passing kFile here is what lets requireNamed compare the name in later errors, from
        // parsing and from the walk alike.
        const eng::DataDocument doc = eng::DataDocument::parse(text, kFile);
        FUZZ_REQUIRE(doc.file() == kFile);
        std::size_t budget = 2000;  // places visited per input: keeps wide documents fast
        walk(doc.root(), 0, budget);
    } catch (const eng::DataError& e) {
        requireNamed(e);
    }
    return 0;
}
