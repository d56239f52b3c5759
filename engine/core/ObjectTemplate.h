#pragma once
// An object template: a named recipe that builds a scene object tree (its
// components with their field values, and its children). Instantiating one
// builds the tree first and only then creates and enables its components, so
// every component sees its fields as the template set them.
#include <functional>
#include <memory>
#include <string>

namespace eng {

class SceneObject;

class ObjectTemplate {
public:
    using Build = std::function<void(SceneObject& root)>;

    ObjectTemplate(std::string name, Build build) : name_(std::move(name)), build_(std::move(build)) {}

    const std::string& name() const { return name_; }
    void build(SceneObject& root) const {
        if (build_) build_(root);
    }

private:
    std::string name_;
    Build build_;
};

// Templates are shared assets: fields of components refer to them like this.
using TemplateRef = std::shared_ptr<const ObjectTemplate>;

inline TemplateRef makeTemplate(std::string name, ObjectTemplate::Build build) {
    return std::make_shared<const ObjectTemplate>(std::move(name), std::move(build));
}

}  // namespace eng
