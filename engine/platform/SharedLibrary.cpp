#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace eng {

namespace {

std::string loaderError(const std::string& fallback) {
    const char* text = dlerror();
    return text ? std::string(text) : fallback;
}

}  // namespace

std::optional<SharedLibrary> SharedLibrary::open(const std::string& name, std::string* error) {
    if (name.empty()) {
        if (error) *error = "no library name given";
        return std::nullopt;
    }
    dlerror();  // clear a stale message
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) *error = "cannot open " + name + ": " + loaderError("unknown reason");
        return std::nullopt;
    }
    return SharedLibrary(name, handle);
}

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : name_(std::move(other.name_)), handle_(std::exchange(other.handle_, nullptr)), keep_(other.keep_) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
    if (this != &other) {
        if (handle_ && !keep_) dlclose(handle_);
        name_ = std::move(other.name_);
        handle_ = std::exchange(other.handle_, nullptr);
        keep_ = other.keep_;
    }
    return *this;
}

SharedLibrary::~SharedLibrary() {
    if (handle_ && !keep_) dlclose(handle_);
}

void* SharedLibrary::symbol(const char* symbol, std::string* error) const {
    if (!handle_ || !symbol) {
        if (error) *error = handle_ ? "no symbol name given for " + name_ : name_ + " is not open";
        return nullptr;
    }
    dlerror();
    void* address = dlsym(handle_, symbol);
    if (!address) {
        // A symbol may legitimately be null only for data; every caller here wants code.
        if (error) *error = name_ + " lacks " + symbol + " (" + loaderError("not found") + ")";
        return nullptr;
    }
    return address;
}

}  // namespace eng
