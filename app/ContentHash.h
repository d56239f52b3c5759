#pragma once
// A fingerprint of the content folder a run plays: FNV-1a (64 bit) over
// every regular file below it, in path order, each as its relative path, its
// size and its bytes. Replays and ghosts carry it, so that one made on other
// level data is refused instead of flying through walls that moved.
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace app {

class ContentHash {
public:
    static std::uint64_t of(const std::filesystem::path& folder);
    static std::uint64_t bytes(std::string_view data, std::uint64_t hash = kSeed);

    static constexpr std::uint64_t kSeed = 14695981039346656037ull;
};

}  // namespace app
