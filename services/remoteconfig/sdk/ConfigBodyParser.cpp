/*
 * Reads the body as a stream of parser events and collects the top-level scalars as they pass. A
 * key at depth 1 is remembered in pendingKey_, and the next event either stores its value, or
 * erases the key if the value is null or nested. An event that returns false stops the parse, and
 * parse then gives the error instead of the values.
 */
#include "services/remoteconfig/sdk/ConfigBodyParser.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace remoteconfig {

namespace {

// The SAX events of nlohmann::json. Depth 1 is the inside of the top-level
// object; only values met there, right after their key, are kept.
class FlatHandler {
public:
    using number_integer_t = nlohmann::json::number_integer_t;
    using number_unsigned_t = nlohmann::json::number_unsigned_t;
    using number_float_t = nlohmann::json::number_float_t;
    using string_t = nlohmann::json::string_t;
    using binary_t = nlohmann::json::binary_t;

    bool null() { return scalar(std::nullopt); }
    bool boolean(bool value) { return scalar(ConfigValue(value)); }
    bool number_integer(number_integer_t value) { return scalar(ConfigValue(static_cast<std::int64_t>(value))); }
    // The same split as in AppConfig::fromJson: what fits 64 signed bits stays an integer,
    // anything larger becomes a double.
    bool number_unsigned(number_unsigned_t value) {
        if (value <= static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
            return scalar(ConfigValue(static_cast<std::int64_t>(value)));
        return scalar(ConfigValue(static_cast<double>(value)));
    }
    bool number_float(number_float_t value, const string_t&) { return scalar(ConfigValue(static_cast<double>(value))); }
    bool string(string_t& value) { return scalar(ConfigValue(std::move(value))); }
    bool binary(binary_t&) { return scalar(std::nullopt); }

    bool start_object(std::size_t) { return open(true); }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(false); }
    bool end_array() { return close(); }
    // Keys of nested objects are ignored, so {"a":{"b":1},"c":2} keeps only c.
    bool key(string_t& name) {
        if (depth_ == 1) pendingKey_ = std::move(name);
        return true;
    }
    // Keeps an error that is already set, so a more exact reason is not overwritten.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        if (error.empty()) error = "the body is not JSON";
        return false;
    }

    ConfigValues values;
    std::string error;

private:
    // A scalar at depth 0 is the whole body, which is refused. At depth 1 without a pending key,
    // or any deeper, it is skipped and the parse goes on.
    bool scalar(std::optional<ConfigValue> value) {
        if (depth_ == 0) return notAnObject();
        if (depth_ == 1 && pendingKey_) {
            if (value)
                values[*pendingKey_] = std::move(*value);
            else
                values.erase(*pendingKey_);  // a null replaces an earlier value of the key
            pendingKey_.reset();
        }
        return true;
    }
    // Erasing makes the last of several equal keys win even when it is nested: {"a":1,"a":[2]}
    // ends without a. The key is tested before depth_ grows, while the depth is still that of the
    // enclosing object.
    bool open(bool object) {
        if (depth_ == 0 && !object) return notAnObject();
        if (depth_ == 1 && pendingKey_) {
            values.erase(*pendingKey_);  // a nested value is not one the game reads
            pendingKey_.reset();
        }
        // The top-level object counts as level 1, so 64 levels pass and the 65th opening bracket
        // stops the parse.
        if (++depth_ > ConfigBodyParser::kMaxDepth) {
            error = "the body nests deeper than " + std::to_string(ConfigBodyParser::kMaxDepth) + " levels";
            return false;
        }
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }
    bool notAnObject() {
        error = "the body is not a JSON object";
        return false;
    }

    int depth_ = 0;
    // Set only between a top-level key and its value.
    std::optional<std::string> pendingKey_;
};

}  // namespace

ConfigBodyParser::Result ConfigBodyParser::parse(std::string_view body) {
    FlatHandler handler;
    bool ok = false;
    try {
        // The last argument asks for strict parsing, so text after the closing brace fails the
        // whole body.
        ok = nlohmann::json::sax_parse(body, &handler, nlohmann::json::input_format_t::json, true);
    } catch (const std::exception& e) {  // the parser reports through parse_error; this is a last guard
        if (handler.error.empty()) handler.error = std::string("the body could not be read: ") + e.what();
        ok = false;
    }
    // Values collected before the failure are discarded, so a body cut off halfway never gives a
    // partial configuration.
    if (!ok) return {std::nullopt, handler.error.empty() ? "the body is not JSON" : handler.error};
    return {std::move(handler.values), {}};
}

}  // namespace remoteconfig
