#pragma once
// A scripted Java bridge for tests: the test declares classes, static fields,
// static and instance methods and instance fields (per class), and reads back
// every call made, in order, e.g. "GetStatic android.os.Build$VERSION.SDK_INT",
// "CallStatic java.lang.Runtime.getRuntime", "New <class>",
// "Call android.app.ActivityManager.getMemoryInfo", "Get <class>.availMem",
// "FindClass <name>". Anything not scripted fails as on the desktop bridge.
#include "engine/platform/JavaBridge.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class JavaBridgeFake final : public JavaBridge {
public:
    using StaticMethod = std::function<JavaResult<JavaValue>(const JavaArgs& args)>;
    using Method = std::function<JavaResult<JavaValue>(const JavaObject& self, const JavaArgs& args)>;

    void addClass(const std::string& name);                 // FindClass and NewObject accept it
    JavaObject makeObject(const std::string& className);    // a handle scripted members may return
    void setStaticField(const std::string& className, const std::string& field, JavaValue value);
    void setStaticMethod(const std::string& className, const std::string& method, StaticMethod handler);
    void setStaticMethod(const std::string& className, const std::string& method, JavaValue result);
    void setMethod(const std::string& className, const std::string& method, Method handler);
    void setMethod(const std::string& className, const std::string& method, JavaValue result);
    void setField(const std::string& className, const std::string& field, JavaValue value);

    const std::vector<std::string>& calls() const { return calls_; }
    int count(const std::string& call) const;
    void clearCalls() { calls_.clear(); }

protected:
    JavaResult<JavaClass> findClass(const std::string& name) override;
    JavaResult<JavaObject> newObject(const std::string& className, const JavaArgs& args) override;
    JavaResult<JavaValue> getStaticField(const JavaClass& javaClass, const std::string& field, JavaType type) override;
    JavaResult<JavaValue> callStatic(const JavaClass& javaClass, const std::string& method, JavaType returns,
                                     const JavaArgs& args) override;
    JavaResult<JavaValue> callMethod(const JavaObject& object, const std::string& method, JavaType returns,
                                     const JavaArgs& args) override;
    JavaResult<JavaValue> getField(const JavaObject& object, const std::string& field, JavaType type) override;

private:
    using Key = std::pair<std::string, std::string>;  // class, member

    std::set<std::string> classes_;
    std::map<Key, JavaValue> staticFields_;
    std::map<Key, StaticMethod> staticMethods_;
    std::map<Key, Method> methods_;
    std::map<Key, JavaValue> fields_;
    std::vector<std::string> calls_;
    std::uint64_t nextId_ = 1;
};

}  // namespace eng
