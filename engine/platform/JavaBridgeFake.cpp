/*
 * A scripted bridge that answers from tables filled by its setters and keeps a log of the calls it
 * receives. Fields and methods are keyed by class and member name, and an answer of another type
 * than the one asked for becomes a failure. Each request is logged before it is looked up, so
 * count() includes requests that failed.
 */
#include "engine/platform/JavaBridgeFake.h"

#include <algorithm>

namespace eng {

namespace {

using Result = JavaResult<JavaValue>;

// A scripted answer counts only when its type is the one asked for, as a Java
// member exists only with its own signature.
Result checked(Result result, JavaType asked, const std::string& what) {
    // Failures pass through unchanged, so a handler can script its own error. A 32-bit value
    // scripted where Long is asked for gives "... is not scripted as long".
    if (result.ok() && javaTypeOf(result.value()) != asked)
        return Result::failure(what + " is not scripted as " + javaTypeName(asked));
    return result;
}

}  // namespace

void JavaBridgeFake::addClass(const std::string& name) { classes_.insert(name); }

// Draws on the same id counter as newObject, but needs no addClass and leaves no entry in the call
// log.
JavaObject JavaBridgeFake::makeObject(const std::string& className) { return {className, nextId_++}; }

void JavaBridgeFake::setStaticField(const std::string& className, const std::string& field, JavaValue value) {
    // Scripting the same class and field again replaces the earlier value.
    staticFields_[{className, field}] = std::move(value);
}

void JavaBridgeFake::setStaticMethod(const std::string& className, const std::string& method, StaticMethod handler) {
    staticMethods_[{className, method}] = std::move(handler);
}

void JavaBridgeFake::setStaticMethod(const std::string& className, const std::string& method, JavaValue result) {
    // The fixed value is captured by copy and wrapped in a handler, so both overloads fill one
    // table and the later call wins.
    setStaticMethod(className, method, [result](const JavaArgs&) { return Result::success(result); });
}

void JavaBridgeFake::setMethod(const std::string& className, const std::string& method, Method handler) {
    methods_[{className, method}] = std::move(handler);
}

void JavaBridgeFake::setMethod(const std::string& className, const std::string& method, JavaValue result) {
    // Ignores the object, so all objects of the class give the same answer; a handler can tell
    // them apart by the handle it receives.
    setMethod(className, method, [result](const JavaObject&, const JavaArgs&) { return Result::success(result); });
}

void JavaBridgeFake::setField(const std::string& className, const std::string& field, JavaValue value) {
    fields_[{className, field}] = std::move(value);
}

// Matches the whole log text, prefix included, such as "Call java.lang.Runtime.maxMemory".
// Arguments are not part of it.
int JavaBridgeFake::count(const std::string& call) const {
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
}

JavaResult<JavaClass> JavaBridgeFake::findClass(const std::string& name) {
    calls_.push_back("FindClass " + name);
    if (classes_.count(name)) return JavaResult<JavaClass>::success({name});
    return JavaResult<JavaClass>::failure("class " + name + " is not scripted");
}

JavaResult<JavaObject> JavaBridgeFake::newObject(const std::string& className, const JavaArgs&) {
    calls_.push_back("New " + className);
    // Each success returns a handle with a new id, while an unscripted class uses up none.
    if (classes_.count(className)) return JavaResult<JavaObject>::success(makeObject(className));
    return JavaResult<JavaObject>::failure("class " + className + " is not scripted");
}

JavaResult<JavaValue> JavaBridgeFake::getStaticField(const JavaClass& javaClass, const std::string& field,
                                                     JavaType type) {
    const std::string what = javaClass.name + "." + field;
    calls_.push_back("GetStatic " + what);
    // Only the member table is consulted, so a static field works without addClass for its class.
    auto it = staticFields_.find({javaClass.name, field});
    if (it == staticFields_.end()) return Result::failure("static field " + what + " is not scripted");
    return checked(Result::success(it->second), type, "static field " + what);
}

JavaResult<JavaValue> JavaBridgeFake::callStatic(const JavaClass& javaClass, const std::string& method,
                                                 JavaType returns, const JavaArgs& args) {
    const std::string what = javaClass.name + "." + method;
    calls_.push_back("CallStatic " + what);
    auto it = staticMethods_.find({javaClass.name, method});
    if (it == staticMethods_.end()) return Result::failure("static method " + what + " is not scripted");
    // Arguments are not part of the key, so one handler serves every argument list and must check
    // them itself. Its answer is type-checked only after it has run.
    return checked(it->second(args), returns, "static method " + what);
}

JavaResult<JavaValue> JavaBridgeFake::callMethod(const JavaObject& object, const std::string& method,
                                                 JavaType returns, const JavaArgs& args) {
    const std::string what = object.className + "." + method;
    calls_.push_back("Call " + what);
    // The null test comes after logging but before the lookup, so a handler never sees a null
    // object.
    if (object.isNull()) return Result::failure("call of " + method + " on a null object");
    auto it = methods_.find({object.className, method});
    if (it == methods_.end()) return Result::failure("method " + what + " is not scripted");
    return checked(it->second(object, args), returns, "method " + what);
}

JavaResult<JavaValue> JavaBridgeFake::getField(const JavaObject& object, const std::string& field, JavaType type) {
    const std::string what = object.className + "." + field;
    calls_.push_back("Get " + what);
    if (object.isNull()) return Result::failure("read of field " + field + " on a null object");
    // Values are stored per class, not per object: two objects of one class read the same field
    // value.
    auto it = fields_.find({object.className, field});
    if (it == fields_.end()) return Result::failure("field " + what + " is not scripted");
    return checked(Result::success(it->second), type, "field " + what);
}

}  // namespace eng
