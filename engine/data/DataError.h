#pragma once
// The one error every data-file reader throws: what went wrong (its kind),
// the file, the place in it (a JSON pointer such as "/levels/0/rings/3", or
// "line 4, column 17" where the text itself is broken) and what was
// expected there. what() reads "<file>: <place>: <problem>".
#include <stdexcept>
#include <string>

namespace eng {

enum class DataErrorKind {
    Unreadable,        // the file cannot be opened or read
    TooLarge,          // bigger than DataDocument::kMaxBytes
    NotJson,           // a syntax error
    InvalidUtf8,       // text that is not UTF-8
    NumberOutOfRange,  // a number no double holds, such as 1E400
    TooDeep,           // nesting beyond DataDocument::kMaxDepth
    MissingField,
    WrongType,
    UnknownKey,
    OutOfRange,  // a number or a count outside what the field allows
    Invalid,     // anything else a reader refuses (an unknown name, a broken rule)
};

const char* dataErrorKindName(DataErrorKind kind);

class DataError : public std::runtime_error {
public:
    DataError(DataErrorKind kind, std::string file, std::string place, std::string problem);

    DataErrorKind kind() const { return kind_; }
    const std::string& file() const { return file_; }
    const std::string& place() const { return place_; }
    const std::string& problem() const { return problem_; }

private:
    DataErrorKind kind_;
    std::string file_, place_, problem_;
};

}  // namespace eng
