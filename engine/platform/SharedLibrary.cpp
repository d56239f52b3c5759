#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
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
        // The loader's message names the file it tried, mostly; else say which.
        const std::string why = loaderError("unknown reason");
        if (error) *error = why.find(name) != std::string::npos ? why : "cannot open " + name + ": " + why;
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

std::string SharedLibrary::besideProgram(const std::string& relative) {
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed || program.empty()) return {};
    return (program.parent_path() / relative).lexically_normal().string();
}

}  // namespace eng
