/*
 * Holds the untemplated half of the bridge: type names for messages, the mapping from a held value
 * to its Java type, and the public wrappers. Each wrapper calls the implementation's virtual
 * function and logs a failure once before returning it.
 */
#include "engine/platform/JavaBridge.h"

#include "engine/core/Log.h"

namespace eng {

const char* javaTypeName(JavaType type) {
    switch (type) {
        case JavaType::Void: return "void";
        case JavaType::Int: return "int";
        case JavaType::Long: return "long";
        case JavaType::String: return "String";
        case JavaType::Object: return "Object";
    }
    // Reached only by a value outside the enumerators.
    return "unknown";
}

JavaType javaTypeOf(const JavaValue& value) {
    // The indices follow the order of alternatives in JavaValue, so reordering that variant means
    // changing these cases; index 0, std::monostate, falls to Void.
    switch (value.index()) {
        case 1: return JavaType::Int;
        case 2: return JavaType::Long;
        case 3: return JavaType::String;
        case 4: return JavaType::Object;
        default: return JavaType::Void;
    }
}

std::string JavaBridge::reportError(const std::string& error) {
    Log::error("JAVA: {}", error);
    return error;
}

JavaResult<JavaClass> JavaBridge::FindClass(const std::string& name) {
    auto result = findClass(name);
    if (!result.ok()) reportError(result.error());
    return result;
}

JavaResult<JavaObject> JavaBridge::NewObject(const std::string& className, const JavaArgs& args) {
    auto result = newObject(className, args);
    if (!result.ok()) reportError(result.error());
    return result;
}

JavaResult<std::monostate> JavaBridge::CallVoid(const JavaObject& object, const std::string& method,
                                                const JavaArgs& args) {
    auto result = callMethod(object, method, JavaType::Void, args);
    // A successful answer's value is dropped unchecked.
    if (!result.ok()) return JavaResult<std::monostate>::failure(reportError(result.error()));
    return JavaResult<std::monostate>::success({});
}

}  // namespace eng
