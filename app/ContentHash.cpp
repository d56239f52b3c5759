/*
 * Collects the files of a folder, sorts them and chains path, size and bytes of each through one
 * running hash.
 */
#include "app/ContentHash.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace app {

std::uint64_t ContentHash::bytes(std::string_view data, std::uint64_t hash) {
    for (const char c : data) {
        // char may be signed; without the cast a byte such as 0xFF would be sign-extended and flip
        // the upper bits too.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::uint64_t ContentHash::of(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::follow_directory_symlink, ec), end;
         !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory iteration has no fixed order, and the chained hash depends on order.
    std::sort(files.begin(), files.end());
    std::uint64_t hash = kSeed;
    std::string buffer;
    for (const auto& file : files) {
        const std::string relative = file.lexically_relative(folder).generic_string();
        hash = bytes(relative, hash);
        // The length is given because a string_view made from the literal alone would stop at the
        // NUL and be empty.
        hash = bytes(std::string_view("\0", 1), hash);
        std::ifstream in(file, std::ios::binary);
        buffer.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const std::string size = std::to_string(buffer.size());
        hash = bytes(size, hash);
        hash = bytes(buffer, hash);
    }
    return hash;
}

}  // namespace app
