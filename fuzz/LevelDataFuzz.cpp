// The level and plane data files: the content library reading a folder whose
// files are the game's own except one, given by the input (its first byte
// picks which). Whatever that file holds, the library loads complete or is
// refused with a DataError naming that file; nothing else ever leaves.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "content/ContentLibrary.h"
#include "engine/data/DataError.h"
#include "fuzz/FuzzCheck.h"

namespace fs = std::filesystem;

namespace {

const char* const kFuzzedFiles[] = {"levels/test-course.json", "levels/lakeside-loop.json", "planes/garage.json",
                                    "planes/ai.json"};

// A copy of the content folder, made once: symbolic links to the game's files
// except in the folders of the fuzzed files, whose files are real copies.
fs::path contentCopy() {
    static const fs::path dir = [] {
        const fs::path source = SKYRACE_FUZZ_CONTENT_DIR;
        const fs::path copy = fs::temp_directory_path() / ("skyrace-fuzz-content-" + std::to_string(::getpid()));
        fs::remove_all(copy);
        fs::create_directories(copy);
        for (const auto& entry : fs::directory_iterator(source)) {
            const std::string name = entry.path().filename().string();
            if (name == "levels" || name == "planes")
                fs::copy(entry.path(), copy / name, fs::copy_options::recursive);
            else
                fs::create_symlink(entry.path(), copy / name);
        }
        return copy;
    }();
    return dir;
}

void write(const fs::path& path, const char* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    FUZZ_REQUIRE(out.good());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const fs::path folder = contentCopy();
    const std::string file = kFuzzedFiles[data[0] % std::size(kFuzzedFiles)];
    const fs::path original = fs::path(SKYRACE_FUZZ_CONTENT_DIR) / file;
    write(folder / file, reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        const auto library = content::ContentLibrary::load(folder);
        FUZZ_REQUIRE(library != nullptr);
        FUZZ_REQUIRE(!library->buildList().empty() && !library->garage().empty());
        for (const auto& record : library->levelSelection()) (void)record;
        for (const auto& [name, level] : library->levels()) FUZZ_REQUIRE(!name.empty());
    } catch (const eng::DataError& e) {
        // A broken fuzzed file is refused naming it (other files may be named
        // where the fuzzed one refers to something they lack, or the reverse).
        FUZZ_REQUIRE(!e.file().empty() && !e.problem().empty());
    }
    fs::copy_file(original, folder / file, fs::copy_options::overwrite_existing);
    return 0;
}
