#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

#include <cstddef>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace eng {

namespace {

std::string loaderError(const std::string& fallback) {
    const char* text = dlerror();
    return text ? std::string(text) : fallback;
}

// The folders the program's own loader search runs through (its RUNPATH,
// LD_LIBRARY_PATH, the system's). dlopen searches with its caller's RUNPATH,
// and where a sanitizer intercepts the call the caller is the sanitizer's
// library, so a bare name is looked for in these too.
std::vector<std::string> programSearchPath() {
    std::vector<std::string> folders;
    void* program = dlopen(nullptr, RTLD_NOW);
    if (!program) return folders;
    Dl_serinfo size{};
    if (dlinfo(program, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo)) {
        std::vector<std::max_align_t> storage(size.dls_size / sizeof(std::max_align_t) + 1);
        auto* info = reinterpret_cast<Dl_serinfo*>(storage.data());
        *info = size;
        if (dlinfo(program, RTLD_DI_SERINFO, info) == 0)
            for (unsigned i = 0; i < info->dls_cnt; ++i)
                if (info->dls_serpath[i].dls_name && *info->dls_serpath[i].dls_name)
                    folders.emplace_back(info->dls_serpath[i].dls_name);
    }
    dlclose(program);
    return folders;
}

}  // namespace

std::optional<SharedLibrary> SharedLibrary::open(const std::string& name, std::string* error) {
    if (name.empty()) {
        if (error) *error = "no library name given";
        return std::nullopt;
    }
    dlerror();  // clear a stale message
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    std::string why = handle ? std::string() : loaderError("unknown reason");
    if (!handle && name.find('/') == std::string::npos)
        for (const std::string& folder : programSearchPath()) {
            const std::string path = folder + "/" + name;
            if (!std::filesystem::exists(path)) continue;
            handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) why = loaderError("unknown reason");  // found, but it will not load: that is why
            break;
        }
    if (!handle) {
        // The loader's message names the file it tried, mostly; else say which.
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
