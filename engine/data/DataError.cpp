/*
 * Builds the message text of data errors and names their kinds. The parts are joined once, at
 * construction, and also kept separately for callers that need them.
 */
#include "engine/data/DataError.h"

namespace eng {

namespace {
// Empty parts get placeholders, so the message always has three fields: no file, no place and
// "bad" give "(data): /: bad".
std::string compose(const std::string& file, const std::string& place, const std::string& problem) {
    std::string out = file.empty() ? std::string("(data)") : file;
    out += ": ";
    out += place.empty() ? std::string("/") : place;
    out += ": ";
    out += problem;
    return out;
}
}  // namespace

const char* dataErrorKindName(DataErrorKind kind) {
    switch (kind) {
        case DataErrorKind::Unreadable: return "unreadable";
        case DataErrorKind::TooLarge: return "too large";
        case DataErrorKind::NotJson: return "not JSON";
        case DataErrorKind::InvalidUtf8: return "invalid UTF-8";
        case DataErrorKind::NumberOutOfRange: return "number out of range";
        case DataErrorKind::TooDeep: return "nested too deep";
        case DataErrorKind::MissingField: return "missing field";
        case DataErrorKind::WrongType: return "wrong type";
        case DataErrorKind::UnknownKey: return "unknown key";
        case DataErrorKind::OutOfRange: return "out of range";
        case DataErrorKind::Invalid: return "invalid";
    }
    // Reached only by a value outside the enumerators.
    return "invalid";
}

// The base class is initialised first, so compose reads the strings before the members move them
// away.
DataError::DataError(DataErrorKind kind, std::string file, std::string place, std::string problem)
    : std::runtime_error(compose(file, place, problem)),
      kind_(kind),
      file_(std::move(file)),
      place_(std::move(place)),
      problem_(std::move(problem)) {}

}  // namespace eng
