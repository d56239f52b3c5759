#include "engine/data/DataDocument.h"

#include <fstream>
#include <system_error>

namespace eng {

namespace {

using nlohmann::json;

// Checks the text without building anything: counts nesting and records the
// first failure the parser reports (syntax, UTF-8, number overflow).
class Check final : public nlohmann::json_sax<json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return enter(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return leave(); }
    bool start_array(std::size_t) override { return enter(); }
    bool end_array() override { return leave(); }
    bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& ex) override {
        failed = true;
        errorPosition = position;
        errorToken = lastToken;
        errorId = ex.id;
        errorText = ex.what();
        return false;
    }

    bool enter() {
        if (++depth <= DataDocument::kMaxDepth) return true;
        tooDeep = true;
        return false;
    }
    bool leave() {
        --depth;
        return true;
    }

    int depth = 0;
    bool tooDeep = false;
    bool failed = false;
    std::size_t errorPosition = 0;
    std::string errorToken, errorText;
    int errorId = 0;
};

// "line L, column C" of a byte offset (1-based, columns in bytes).
std::string placeOf(std::string_view text, std::size_t offset) {
    if (offset > text.size()) offset = text.size();
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Where nesting first goes one level deeper than allowed (brackets outside strings).
std::size_t tooDeepOffset(std::string_view text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > DataDocument::kMaxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

// The parser's own wording, without its "[json.exception...] " prefix.
std::string parserDetail(const std::string& what) {
    const auto close = what.find("] ");
    return close == std::string::npos ? what : what.substr(close + 2);
}

}  // namespace

DataDocument DataDocument::parse(std::string_view text, std::string file) {
    if (text.size() > kMaxBytes)
        throw DataError(DataErrorKind::TooLarge, file, "/",
                        "the file has " + std::to_string(text.size()) + " bytes; at most " + std::to_string(kMaxBytes) + " are read");
    // Good text, the usual case, is parsed once: a scan of its brackets shows
    // it shallow enough, and the parser builds its tree without recursion.
    // Text that fails either is read again by the checking pass below, which
    // names its first failure.
    if (tooDeepOffset(text) == text.size()) {
        json root = json::parse(text.begin(), text.end(), nullptr, false);
        if (!root.is_discarded()) {
            auto shared = std::make_shared<DataNode::Shared>();
            shared->file = std::move(file);
            shared->root = std::move(root);
            return DataDocument(std::move(shared));
        }
    }
    Check check;
    bool ok = false;
    try {
        ok = json::sax_parse(text.begin(), text.end(), &check);
    } catch (const std::exception& e) {  // the parser reports through the handler; this is a last guard
        throw DataError(DataErrorKind::NotJson, file, "/", std::string("not JSON: ") + e.what());
    }
    if (check.tooDeep) {
        // The parser stopped at the bracket that went one level too deep.
        throw DataError(DataErrorKind::TooDeep, file, placeOf(text, tooDeepOffset(text)),
                        "lists and objects nest more than " + std::to_string(kMaxDepth) + " levels deep");
    }
    if (check.failed || !ok) {
        const std::string place = placeOf(text, check.errorPosition > 0 ? check.errorPosition - 1 : 0);
        const std::string detail = parserDetail(check.errorText);
        if (check.errorId == 406)
            throw DataError(DataErrorKind::NumberOutOfRange, file, place,
                            "the number " + check.errorToken + " is too large for a number (expected a finite number)");
        if (detail.find("UTF-8") != std::string::npos || detail.find("utf-8") != std::string::npos)
            throw DataError(DataErrorKind::InvalidUtf8, file, place, "the text is not valid UTF-8");
        throw DataError(DataErrorKind::NotJson, file, place, "not JSON: " + detail);
    }
    auto shared = std::make_shared<DataNode::Shared>();
    shared->file = std::move(file);
    // Checked above: this parse cannot fail, and the tree is shallow.
    shared->root = json::parse(text.begin(), text.end(), nullptr, false);
    if (shared->root.is_discarded()) throw DataError(DataErrorKind::NotJson, shared->file, "/", "not JSON");
    return DataDocument(std::move(shared));
}

DataDocument DataDocument::load(const std::filesystem::path& path) { return load(path, path.string()); }

DataDocument DataDocument::load(const std::filesystem::path& path, std::string shownName) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) throw DataError(DataErrorKind::Unreadable, shownName, "/", "cannot read the file (" + ec.message() + ")");
    if (size > kMaxBytes)
        throw DataError(DataErrorKind::TooLarge, shownName, "/",
                        "the file has " + std::to_string(size) + " bytes; at most " + std::to_string(kMaxBytes) + " are read");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(DataErrorKind::Unreadable, shownName, "/", "cannot open the file");
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (static_cast<std::uintmax_t>(in.gcount()) != size) throw DataError(DataErrorKind::Unreadable, shownName, "/", "the file could not be read whole");
    return parse(text, std::move(shownName));
}

}  // namespace eng
