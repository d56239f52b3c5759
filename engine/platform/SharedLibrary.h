#pragma once
// A shared library opened at run time (dlopen) by its soname or path, and
// the symbols resolved from it. The program leaves out of its start-up the
// libraries only some runs need (the window's, the sound device's, HTTP);
// whoever needs one opens it here, the first time it is wanted.
//
// Failures are values, never crashes: open() gives nothing and the loader's
// reason; symbol() gives null and says which symbol the library lacks.
// resolve() fills a typed function pointer in one go.
//
// The library is closed when the object goes. A library whose functions
// stay in use until the process ends (SDL: windows and devices may be torn
// down by static destructors) is kept open with keepForProcess().
#include <memory>
#include <optional>
#include <string>

namespace eng {

class SharedLibrary {
public:
    // Opens `name` ("libSDL2-2.0.so.0", or a path): the dynamic loader's
    // search applies to a bare name (LD_LIBRARY_PATH, the program's RUNPATH,
    // the system's library folders). All its symbols are bound at once, so a
    // library that is incomplete fails here rather than at a later call.
    static std::optional<SharedLibrary> open(const std::string& name, std::string* error = nullptr);

    SharedLibrary(SharedLibrary&& other) noexcept;
    SharedLibrary& operator=(SharedLibrary&& other) noexcept;
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    ~SharedLibrary();

    const std::string& name() const { return name_; }

    // The address of `symbol`, or null with "NAME lacks SYMBOL" in `error`.
    void* symbol(const char* symbol, std::string* error = nullptr) const;

    // Sets `fn` to the function `symbol`; false (and `fn` null) when missing.
    template <class Fn>
    bool resolve(Fn& fn, const char* symbol, std::string* error = nullptr) const {
        fn = reinterpret_cast<Fn>(this->symbol(symbol, error));
        return fn != nullptr;
    }

    // Leaves the library open when this object goes, for the rest of the process.
    void keepForProcess() { keep_ = true; }

    // `relative` taken from the running program's own folder
    // ("../lib/skyrace/x.so"), for modules installed beside the program; empty
    // when the program's path cannot be read.
    static std::string besideProgram(const std::string& relative);

private:
    SharedLibrary(std::string name, void* handle) : name_(std::move(name)), handle_(handle) {}

    std::string name_;
    void* handle_ = nullptr;
    bool keep_ = false;
};

// A table of functions from the library `name`: `resolveAll(library, table)`
// fills it, false at the first function the library lacks (the reason in
// `error`). A library that gave a whole table stays open for the process;
// one that did not is closed again.
template <class Api, class ResolveAll>
std::unique_ptr<const Api> loadTable(const std::string& name, std::string* error, ResolveAll resolveAll) {
    std::optional<SharedLibrary> library = SharedLibrary::open(name, error);
    if (!library) return nullptr;
    auto api = std::make_unique<Api>();
    if (!resolveAll(*library, *api)) return nullptr;
    library->keepForProcess();
    return api;
}

// The process's function table `Api::load(Api::kLibrary, error)` gives: made
// on the first call, thread-safely, and never destroyed (a window or device
// that a static destructor closes late still calls it); null with the same
// reason on every call when the library or one of its functions is missing.
template <class Api>
const Api* openForProcess(std::string* error) {
    struct Loaded {
        std::unique_ptr<const Api> api;
        std::string error;
    };
    static const Loaded* const process = [] {
        auto* l = new Loaded;
        l->api = Api::load(Api::kLibrary, &l->error);
        return l;
    }();
    if (!process->api && error) *error = process->error;
    return process->api.get();
}

}  // namespace eng
