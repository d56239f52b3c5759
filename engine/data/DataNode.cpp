/*
 * Walks a parsed JSON document and turns its values into checked C++ values. Each step down goes
 * through child(), which extends the JSON pointer, so a failure at any depth can say where it
 * happened. The keyed getters are built from at() for required fields or find() for optional ones,
 * followed by one of the as...() checks. Refusals leave through fail(), which throws, so code
 * after a check can rely on it.
 */
#include "engine/data/DataNode.h"

#include <cmath>
#include <sstream>

namespace eng {

namespace {

// Escapes a key for use in a JSON pointer, where "/" separates steps and "~" starts an escape.
// Going character by character keeps the "~" of a fresh "~1" from being escaped again: "a/b~c"
// becomes "a~1b~0c".
std::string escapeStep(std::string_view step) {
    std::string out;
    for (char c : step) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// Stream formatting keeps messages short: 0.5 prints as "0.5", where std::to_string would give
// "0.500000".
std::string show(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string inQuotes(std::string_view s) {
    std::string out(1, '\'');
    out.append(s);
    out += '\'';
    return out;
}

}  // namespace

// The child shares ownership of the document, so it stays usable after its parent node is gone.
// The value must lie inside that document, because only its address is kept.
DataNode DataNode::child(const nlohmann::json& value, std::string_view step) const {
    return DataNode(doc_, value, pointer_ + "/" + escapeStep(step));
}

// The root node has an empty pointer, which is shown as "/" so that the message still names a
// place.
void DataNode::fail(DataErrorKind kind, const std::string& problem) const {
    throw DataError(kind, doc_->file, pointer_.empty() ? "/" : pointer_, problem);
}

std::string DataNode::describeType() const {
    switch (value_->type()) {
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::array: return "a list";
        case nlohmann::json::value_t::string: return "text";
        case nlohmann::json::value_t::boolean: return "true/false";
        case nlohmann::json::value_t::null: return "null";
        // Integers, unsigned integers and floating-point values are separate types in the library
        // and all end here.
        default: return "a number";
    }
}

void DataNode::expectObject(std::initializer_list<std::string_view> allowed) const {
    if (!value_->is_object()) fail(DataErrorKind::WrongType, "expected an object, found " + describeType());
    for (const auto& [key, value] : value_->items()) {
        bool known = false;
        for (std::string_view k : allowed) known = known || key == k;
        if (known) continue;
        std::string list;
        for (std::string_view k : allowed) list += (list.empty() ? "" : ", ") + std::string(k);
        // Fails on the child, not on this node, so the pointer in the message leads to the
        // offending key itself.
        child(value, key).fail(DataErrorKind::UnknownKey, "unknown key " + inQuotes(key) + " (expected one of: " + list + ")");
    }
}

// Gives false on a value that is not an object, where find() would throw. A key whose value is
// null counts as present.
bool DataNode::has(std::string_view key) const { return value_->is_object() && value_->contains(key); }

// An empty result means the key is absent. A key set to null still yields a node, which the typed
// getters then refuse.
std::optional<DataNode> DataNode::find(std::string_view key) const {
    if (!value_->is_object()) fail(DataErrorKind::WrongType, "expected an object, found " + describeType());
    auto it = value_->find(key);
    if (it == value_->end()) return std::nullopt;
    return child(*it, key);
}

DataNode DataNode::at(std::string_view key) const {
    if (auto found = find(key)) return *found;
    // Reported at the parent's pointer, since the missing field has no place of its own. fail()
    // does not return, so no return statement is needed after it.
    fail(DataErrorKind::MissingField, "missing field " + inQuotes(key));
}

std::string DataNode::asText() const {
    if (!value_->is_string()) fail(DataErrorKind::WrongType, "expected text, found " + describeType());
    return value_->get<std::string>();
}

double DataNode::asNumber(double min, double max) const {
    if (!value_->is_number()) fail(DataErrorKind::WrongType, "expected a number, found " + describeType());
    const double v = value_->get<double>();
    // The finite test is needed besides the bounds because NaN compares false with both of them
    // and would pass.
    if (!std::isfinite(v) || v < min || v > max)
        fail(DataErrorKind::OutOfRange, "the number " + show(v) + " is outside " + show(min) + " .. " + show(max));
    return v;
}

int DataNode::asInt(int min, int max) const {
    // The stored type decides, not the value: 3.0 is a floating-point number and is refused, 3 is
    // accepted.
    if (!value_->is_number_integer()) fail(DataErrorKind::WrongType, "expected a whole number, found " + describeType());
    const bool negative = value_->is_number_integer() && !value_->is_number_unsigned() && value_->get<std::int64_t>() < 0;
    // Large values are compared as unsigned before the signed read below. With bounds -5 to 10,
    // 18446744073709551615 would turn into -1 as a signed 64-bit number and pass; here it is
    // refused first.
    if (!negative && value_->get<std::uint64_t>() > static_cast<std::uint64_t>(max))
        fail(DataErrorKind::OutOfRange, "the number " + value_->dump() + " is outside " + std::to_string(min) + " .. " + std::to_string(max));
    const std::int64_t v = value_->get<std::int64_t>();
    if (v < min || v > max)
        fail(DataErrorKind::OutOfRange, "the number " + value_->dump() + " is outside " + std::to_string(min) + " .. " + std::to_string(max));
    return static_cast<int>(v);
}

bool DataNode::asFlag() const {
    if (!value_->is_boolean()) fail(DataErrorKind::WrongType, "expected true or false, found " + describeType());
    return value_->get<bool>();
}

std::vector<DataNode> DataNode::asList(std::size_t minCount, std::size_t maxCount) const {
    if (!value_->is_array()) fail(DataErrorKind::WrongType, "expected a list, found " + describeType());
    const std::size_t n = value_->size();
    if (n < minCount || n > maxCount) {
        // Words the limits to fit the case: 2 with no upper limit gives "at least 2", 3 and 3
        // gives "3", 1 and 4 gives "1 to 4".
        const std::string range = maxCount == std::numeric_limits<std::size_t>::max()
                                      ? "at least " + std::to_string(minCount)
                                      : (minCount == maxCount ? std::to_string(minCount)
                                                              : std::to_string(minCount) + " to " + std::to_string(maxCount));
        fail(DataErrorKind::OutOfRange, "expected " + range + " entries, found " + std::to_string(n));
    }
    std::vector<DataNode> out;
    out.reserve(n);
    // The index becomes the pointer step, so the second entry of "/maps" is "/maps/1".
    for (std::size_t i = 0; i < n; ++i) out.push_back(child((*value_)[i], std::to_string(i)));
    return out;
}

std::vector<float> DataNode::asNumbers(std::size_t minCount, std::size_t maxCount, double min, double max) const {
    std::vector<float> out;
    // The range is checked in double precision, before the value is narrowed to float.
    for (const DataNode& n : asList(minCount, maxCount)) out.push_back(static_cast<float>(n.asNumber(min, max)));
    return out;
}

Vec3 DataNode::asVec3() const {
    // Asking for exactly three entries is what makes the fixed indexes below valid.
    const std::vector<float> v = asNumbers(3, 3, -1e7, 1e7);
    return Vec3(v[0], v[1], v[2]);
}

std::string DataNode::text(std::string_view key) const { return at(key).asText(); }
// In the getters with a fallback, the fallback stands in for an absent key only. A present value
// of the wrong type or out of range still throws, and the fallback itself is not checked against
// the range.
std::string DataNode::text(std::string_view key, const std::string& fallback) const {
    auto f = find(key);
    return f ? f->asText() : fallback;
}
float DataNode::number(std::string_view key, double min, double max) const { return static_cast<float>(at(key).asNumber(min, max)); }
float DataNode::number(std::string_view key, double min, double max, float fallback) const {
    auto f = find(key);
    return f ? static_cast<float>(f->asNumber(min, max)) : fallback;
}
int DataNode::integer(std::string_view key, int min, int max) const { return at(key).asInt(min, max); }
int DataNode::integer(std::string_view key, int min, int max, int fallback) const {
    auto f = find(key);
    return f ? f->asInt(min, max) : fallback;
}
bool DataNode::flag(std::string_view key) const { return at(key).asFlag(); }
bool DataNode::flag(std::string_view key, bool fallback) const {
    auto f = find(key);
    return f ? f->asFlag() : fallback;
}
Vec3 DataNode::vec3(std::string_view key) const { return at(key).asVec3(); }
Vec3 DataNode::vec3(std::string_view key, Vec3 fallback) const {
    auto f = find(key);
    return f ? f->asVec3() : fallback;
}
std::vector<DataNode> DataNode::list(std::string_view key, std::size_t minCount, std::size_t maxCount) const {
    return at(key).asList(minCount, maxCount);
}
// A present value must still be a list, but its length is not limited.
std::vector<DataNode> DataNode::optionalList(std::string_view key) const {
    auto f = find(key);
    return f ? f->asList() : std::vector<DataNode>{};
}

}  // namespace eng
