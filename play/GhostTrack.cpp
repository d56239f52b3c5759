/*
 * Turns a recorded run into a file and back, and answers where the plane was at a given time.
 * Saving and loading walk the same fields in the same order, so a change to one needs the same
 * change in the other and a new version number. Loading checks the header before it reads poses,
 * and at() relies on the even sample spacing to find a pose by division.
 */
#include "play/GhostTrack.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include <glm/gtc/quaternion.hpp>

#include "play/BinaryReader.h"
#include "play/BinaryWriter.h"

namespace play {

namespace {
constexpr std::string_view kMagic = "SKYGHOST";
constexpr std::size_t kPoseBytes = 1 + 7 * 4;
// A full track of 72000 poses at 29 bytes each is about 2 MB, so this limit leaves ample room and
// stops a huge file before it is read into memory.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

bool finite(eng::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

std::filesystem::path GhostTrack::fileFor(const std::filesystem::path& folder, const std::string& scene, int level) {
    std::string name;
    // A run of other characters becomes one dash, and none is put at the start: "Level 1 (Night)"
    // with level 3 gives "Level-1-Night--3.ghost", the last dash coming from the closing bracket.
    for (char c : scene) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain) name += c;
        else if (!name.empty() && name.back() != '-') name += '-';
        if (name.size() >= 64) break;
    }
    if (name.empty()) name = "scene";
    return folder / (name + "-" + std::to_string(level) + ".ghost");
}

bool GhostTrack::save(const std::filesystem::path& file, std::string& error) const {
    BinaryWriter out;
    out.raw(kMagic);
    out.u32(kVersion);
    out.u64(contentHash);
    out.f64(finishSeconds);
    out.i32(plane);
    out.u32(static_cast<std::uint32_t>(poses.size()));
    for (const GhostPose& p : poses) {
        out.u8(p.visible ? 1 : 0);
        out.f32(p.position.x);
        out.f32(p.position.y);
        out.f32(p.position.z);
        out.f32(p.rotation.w);
        out.f32(p.rotation.x);
        out.f32(p.rotation.y);
        out.f32(p.rotation.z);
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        // The inner block closes the stream before the rename, since some platforms refuse to
        // rename an open file. If the folder could not be created, that shows here as a failed
        // write.
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream.write(out.bytes().data(), static_cast<std::streamsize>(out.bytes().size()));
        if (!stream.flush()) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = "cannot rename " + temporary.string() + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

std::optional<GhostTrack> GhostTrack::load(const std::filesystem::path& file, std::uint64_t contentHash, std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = "no ghost at " + file.string();
        return std::nullopt;
    }
    if (size > kMaxFileBytes) {
        error = file.string() + " is too large for a ghost";
        return std::nullopt;
    }
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream whole;
    whole << stream.rdbuf();
    const std::string bytes = whole.str();
    BinaryReader in(bytes);
    if (in.raw(kMagic.size()) != kMagic) {
        error = file.string() + " is not a ghost file";
        return std::nullopt;
    }
    if (const std::uint32_t version = in.u32(); version != kVersion) {
        error = file.string() + " has ghost format version " + std::to_string(version) + "; this build reads version " +
                std::to_string(kVersion);
        return std::nullopt;
    }
    GhostTrack track;
    track.contentHash = in.u64();
    track.finishSeconds = in.f64();
    track.plane = in.i32();
    const std::uint32_t count = in.count(kPoseBytes, kMaxSamples);
    if (!in.ok()) {
        error = file.string() + " is truncated or malformed";
        return std::nullopt;
    }
    if (track.contentHash != contentHash) {
        error = file.string() + " was flown on other level data";
        return std::nullopt;
    }
    track.poses.resize(count);
    for (GhostPose& p : track.poses) {
        p.visible = in.u8() != 0;
        // Braces evaluate their reads from left to right, which keeps x, y, z in file order. The
        // quaternion is read into named values first because the order of arguments in a call with
        // parentheses is not fixed.
        p.position = {in.f32(), in.f32(), in.f32()};
        const float w = in.f32(), x = in.f32(), y = in.f32(), z = in.f32();
        p.rotation = eng::Quat(w, x, y, z);
        const float length = std::sqrt(w * w + x * x + y * y + z * z);
        // A rotation of length 1.1 is scaled back to 1. Lengths outside 0.5 to 2, or not finite,
        // go to in.fail() instead, so the division never meets zero.
        if (!finite(p.position) || !std::isfinite(length) || length < 0.5f || length > 2.0f) in.fail();
        else p.rotation /= length;
    }
    // The upper bound is 72000 * 0.05 = 3600 s, the longest time the samples can cover.
    const bool finishOk = std::isfinite(track.finishSeconds) && track.finishSeconds > 0.0 &&
                          track.finishSeconds <= kMaxSamples * kSampleSeconds;
    if (!in.atEnd() || !finishOk || track.plane < 0 || track.plane > 1000) {
        error = file.string() + " is truncated or malformed";
        return std::nullopt;
    }
    return track;
}

GhostPose GhostTrack::at(double seconds) const {
    if (poses.empty() || seconds < 0.0 || seconds > finishSeconds) return {};
    // At 0.12 s the slot is 2.4, so the result lies 0.4 of the way from pose 2 to pose 3. Past the
    // last sample but before the finish, the last pose is held.
    const double slot = seconds / kSampleSeconds;
    const std::size_t i = static_cast<std::size_t>(slot);
    if (i + 1 >= poses.size()) return poses.back();
    const GhostPose& a = poses[i];
    const GhostPose& b = poses[i + 1];
    // Hidden samples carry the default position at the origin. Blending with one would sweep the
    // plane towards it, so the earlier pose is held until the next slot.
    if (!a.visible || !b.visible) return a;
    const float f = static_cast<float>(slot - static_cast<double>(i));
    return {glm::mix(a.position, b.position, f), glm::slerp(a.rotation, b.rotation, f), true};
}

}  // namespace play
