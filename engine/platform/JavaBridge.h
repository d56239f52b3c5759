#pragma once
// A small bridge to Android's Java classes, shaped by the calls the memory
// check makes: a class by name, static field reads, static calls, object
// construction, instance calls and field reads, with 32- and 64-bit integer,
// string and object results. Every failure (unknown class or member, wrong
// type, bad handle) comes back as an error result, and is written to the
// error log with the tag "JAVA"; nothing throws. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace eng {

// The engine's Android player class; its static field "currentActivity" is the running activity.
inline constexpr const char* kJavaPlayerClass = "org.skyrace.engine.SkyracePlayer";

struct JavaClass {
    std::string name;  // e.g. "java.lang.Runtime", "android.os.Build$VERSION"
};

// A handle of a Java object, valid for the bridge that made it; id 0 is null.
struct JavaObject {
    std::string className;
    std::uint64_t id = 0;
    bool isNull() const { return id == 0; }
    bool operator==(const JavaObject&) const = default;
};

enum class JavaType { Void, Int, Long, String, Object };
const char* javaTypeName(JavaType type);  // "void", "int", "long", "String", "Object"

// std::monostate stands for void (and Java null).
using JavaValue = std::variant<std::monostate, std::int32_t, std::int64_t, std::string, JavaObject>;
using JavaArgs = std::vector<JavaValue>;
JavaType javaTypeOf(const JavaValue& value);

template <class T>
class JavaResult {
public:
    static JavaResult success(T value) { return JavaResult(std::move(value), {}); }
    static JavaResult failure(std::string error) { return JavaResult(std::nullopt, std::move(error)); }

    bool ok() const { return value_.has_value(); }
    const T& value() const { return *value_; }  // only when ok()
    T valueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }
    const std::string& error() const { return error_; }

private:
    JavaResult(std::optional<T> value, std::string error) : value_(std::move(value)), error_(std::move(error)) {}
    std::optional<T> value_;
    std::string error_;
};

class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    // The typed calls the game makes. T is std::int32_t, std::int64_t,
    // std::string or JavaObject; asking for a member with another type fails.
    JavaResult<JavaClass> FindClass(const std::string& name);
    JavaResult<JavaObject> NewObject(const std::string& className, const JavaArgs& args = {});
    template <class T>
    JavaResult<T> GetStatic(const JavaClass& javaClass, const std::string& field) {
        return typed<T>(getStaticField(javaClass, field, typeOf<T>()));
    }
    template <class T>
    JavaResult<T> CallStatic(const JavaClass& javaClass, const std::string& method, const JavaArgs& args = {}) {
        return typed<T>(callStatic(javaClass, method, typeOf<T>(), args));
    }
    template <class T>
    JavaResult<T> Call(const JavaObject& object, const std::string& method, const JavaArgs& args = {}) {
        return typed<T>(callMethod(object, method, typeOf<T>(), args));
    }
    JavaResult<std::monostate> CallVoid(const JavaObject& object, const std::string& method, const JavaArgs& args = {});
    template <class T>
    JavaResult<T> Get(const JavaObject& object, const std::string& field) {
        return typed<T>(getField(object, field, typeOf<T>()));
    }

protected:
    // What an implementation answers. `type` is the Java type the caller
    // expects: a member of another type does not exist for the call.
    virtual JavaResult<JavaClass> findClass(const std::string& name) = 0;
    virtual JavaResult<JavaObject> newObject(const std::string& className, const JavaArgs& args) = 0;
    virtual JavaResult<JavaValue> getStaticField(const JavaClass& javaClass, const std::string& field,
                                                 JavaType type) = 0;
    virtual JavaResult<JavaValue> callStatic(const JavaClass& javaClass, const std::string& method, JavaType returns,
                                             const JavaArgs& args) = 0;
    virtual JavaResult<JavaValue> callMethod(const JavaObject& object, const std::string& method, JavaType returns,
                                             const JavaArgs& args) = 0;
    virtual JavaResult<JavaValue> getField(const JavaObject& object, const std::string& field, JavaType type) = 0;

private:
    template <class T>
    static constexpr JavaType typeOf() {
        if constexpr (std::is_same_v<T, std::int32_t>) return JavaType::Int;
        else if constexpr (std::is_same_v<T, std::int64_t>) return JavaType::Long;
        else if constexpr (std::is_same_v<T, std::string>) return JavaType::String;
        else if constexpr (std::is_same_v<T, JavaObject>) return JavaType::Object;
        else static_assert(sizeof(T) == 0, "JavaBridge: unsupported result type");
    }

    template <class T>
    JavaResult<T> typed(const JavaResult<JavaValue>& result) {
        if (!result.ok()) return JavaResult<T>::failure(reportError(result.error()));
        if (const T* value = std::get_if<T>(&result.value())) return JavaResult<T>::success(*value);
        return JavaResult<T>::failure(reportError(std::string("the bridge answered a ") +
                                                  javaTypeName(javaTypeOf(result.value())) + " where a " +
                                                  javaTypeName(typeOf<T>()) + " was asked for"));
    }

    static std::string reportError(const std::string& error);  // logs, returns the text
};

}  // namespace eng
