#pragma once
// A place in a data document and the schema checks content readers make
// there: an object's keys (unknown ones refused), required and optional
// fields with their types and ranges, lists with their lengths. Every
// refusal is a DataError naming the file and the JSON pointer of the place.
// Nodes refer into their document (kept alive by them); nothing is copied.
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/DataError.h"
#include "engine/math/Types.h"

namespace eng {

class DataNode {
public:
    struct Shared {
        std::string file;
        nlohmann::json root;
    };

    DataNode(std::shared_ptr<const Shared> doc, const nlohmann::json& value, std::string pointer)
        : doc_(std::move(doc)), value_(&value), pointer_(std::move(pointer)) {}

    const std::string& file() const { return doc_->file; }
    const std::string& pointer() const { return pointer_; }
    const nlohmann::json& json() const { return *value_; }

    // Refuses anything but an object, and any key not in `allowed`.
    void expectObject(std::initializer_list<std::string_view> allowed) const;
    bool has(std::string_view key) const;
    DataNode at(std::string_view key) const;  // a required field
    std::optional<DataNode> find(std::string_view key) const;

    // This node as a value.
    std::string asText() const;
    double asNumber(double min, double max) const;
    int asInt(int min, int max) const;
    bool asFlag() const;
    Vec3 asVec3() const;
    // `count` numbers (or between minCount and maxCount), each within min..max.
    std::vector<float> asNumbers(std::size_t minCount, std::size_t maxCount, double min, double max) const;
    std::vector<DataNode> asList(std::size_t minCount = 0, std::size_t maxCount = std::numeric_limits<std::size_t>::max()) const;

    // Fields of this object; without a fallback the field is required.
    std::string text(std::string_view key) const;
    std::string text(std::string_view key, const std::string& fallback) const;
    float number(std::string_view key, double min, double max) const;
    float number(std::string_view key, double min, double max, float fallback) const;
    int integer(std::string_view key, int min, int max) const;
    int integer(std::string_view key, int min, int max, int fallback) const;
    bool flag(std::string_view key) const;
    bool flag(std::string_view key, bool fallback) const;
    Vec3 vec3(std::string_view key) const;
    Vec3 vec3(std::string_view key, Vec3 fallback) const;
    std::vector<DataNode> list(std::string_view key, std::size_t minCount = 0,
                               std::size_t maxCount = std::numeric_limits<std::size_t>::max()) const;
    std::vector<DataNode> optionalList(std::string_view key) const;  // absent: empty

    [[noreturn]] void fail(DataErrorKind kind, const std::string& problem) const;

private:
    DataNode child(const nlohmann::json& value, std::string_view step) const;
    std::string describeType() const;

    std::shared_ptr<const Shared> doc_;
    const nlohmann::json* value_;
    std::string pointer_;
};

}  // namespace eng
