/*
 * Turns a replay into bytes and back. encode() writes the body field by field and puts the magic,
 * version, length and checksum before it; decode() tests these in that order and only then lets
 * readBody() read the fields, so each kind of damage gets its own message. write() and read() wrap
 * the two for files on disk. encode() and readBody() must keep the same fields in the same order
 * and widths, so a change to one needs the other changed and kVersion raised.
 */
#include "app/ReplayFile.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/ContentHash.h"
#include "play/BinaryReader.h"
#include "play/BinaryWriter.h"

namespace app {

namespace {

constexpr std::string_view kMagic = "SKYRPLAY";
// Magic, version, length and checksum, 28 bytes in all. decode() needs it only to say how long a
// truncated file should have been.
constexpr std::size_t kHeaderBytes = 8 + 4 + 8 + 8;
constexpr std::size_t kMaxText = 64 * 1024;
constexpr std::size_t kMaxSummary = 1024 * 1024;
constexpr std::uint32_t kMaxSettings = 100000;
constexpr std::uint32_t kMaxNames = 4096;
constexpr std::size_t kInputBytes = 4 + 1 + 1 + 4 + 4 + 4;
constexpr std::size_t kScreenBytes = 4 + 4 + 4 + 4;
// The 4s at both ends stand for the key and the bytes, whose text comes on top, so 33 bytes is the
// least a setting takes.
constexpr std::size_t kSettingBytes = 4 + 1 + 8 + 8 + 8 + 4;

bool inRange(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

// For these kinds the input's id is an index into the names table, which readBody() checks against
// the table's size.
bool namedKind(eng::InputChange::Kind k) {
    using K = eng::InputChange::Kind;
    return k == K::KeyDown || k == K::KeyUp || k == K::PadDown || k == K::PadUp;
}

// The body's fields, in file order, checked as they are read; false at the
// first one out of its range (the reader's own failure covers running out).
bool readBody(play::BinaryReader& in, ReplayFile& f) {
    f.contentHash = in.u64();
    ReplayRun& r = f.run;
    r.seed = in.u32();
    r.level = in.i32();
    r.scene = in.text(256);
    r.admobLatency = in.f64();
    r.admobFill = in.f64();
    r.maxLatency = in.f64();
    r.maxFill = in.f64();
    r.adSeconds = in.f64();
    r.adsCloseThemselves = in.u8() != 0;
    r.networkReachable = in.u8() != 0;
    r.timeZone = in.text(256);
    r.screenWidth = in.i32();
    r.screenHeight = in.i32();
    r.dpiScale = in.f32();
    // One ok() test covers all the reads above, and it comes first so that no range is judged on
    // values from a reader that ran out. The limits themselves are allowed: level 1000 passes,
    // 1001 does not.
    if (!in.ok() || r.level < 0 || r.level > 1000 || r.scene.empty() || !inRange(r.admobLatency, 0, 60) ||
        !inRange(r.admobFill, 0, 1) || !inRange(r.maxLatency, 0, 60) || !inRange(r.maxFill, 0, 1) ||
        !inRange(r.adSeconds, 0.5, 300) || r.screenWidth < 1 || r.screenWidth > 16384 || r.screenHeight < 1 ||
        r.screenHeight > 16384 || !inRange(r.dpiScale, 0.1, 16))
        return false;

    f.settings.resize(in.count(kSettingBytes, kMaxSettings));
    for (ReplaySetting& s : f.settings) {
        s.key = in.text(kMaxText);
        const std::uint8_t type = in.u8();
        // Checked as a number before the cast, so no unlisted value gets into the enum. 0 is
        // refused, and so is a type added after Null until this limit moves.
        if (type < 1 || type > static_cast<std::uint8_t>(eng::StoredValue::Type::Null)) return false;
        s.value.type = static_cast<eng::StoredValue::Type>(type);
        s.value.kind = in.i64();
        s.value.integer = in.i64();
        s.value.real = in.f64();
        s.value.bytes = in.text(kMaxText);
        if (!in.ok() || s.key.empty()) return false;
    }

    f.names.resize(in.count(4, kMaxNames));
    // An empty name is refused only while the reader is still good; one that has run out is left
    // to a later test.
    for (std::string& n : f.names)
        if ((n = in.text(64)).empty() && in.ok()) return false;

    f.frameSeconds.resize(in.count(8, ReplayFile::kMaxFrames));
    for (double& s : f.frameSeconds)
        if (!inRange(s = in.f64(), 0.0, 10.0) && in.ok()) return false;

    f.inputs.resize(in.count(kInputBytes, ReplayFile::kMaxInputs));
    // Frames may repeat but not go back: 5, 5, 7 passes and 5, 7, 6 does not. With 100 frame
    // lengths the last frame allowed is 99; with none, there is no upper limit.
    std::uint32_t lastFrame = 0;
    for (ReplayInput& i : f.inputs) {
        i.frame = in.u32();
        const std::uint8_t kind = in.u8(), axis = in.u8();
        i.id = in.i32();
        i.x = in.f32();
        i.y = in.f32();
        if (!in.ok()) return false;
        // Focus and RightTrigger are the highest values accepted, so a kind or axis added after
        // them needs its limit moved here.
        if (kind > static_cast<std::uint8_t>(eng::InputChange::Kind::Focus) ||
            axis > static_cast<std::uint8_t>(eng::GamepadAxis::RightTrigger))
            return false;
        i.kind = static_cast<eng::InputChange::Kind>(kind);
        i.axis = static_cast<eng::GamepadAxis>(axis);
        // An input after the last frame, or out of order, is not one this build wrote.
        if (i.frame < lastFrame || (i.frame >= f.frameSeconds.size() && !f.frameSeconds.empty())) return false;
        lastFrame = i.frame;
        // Names come before inputs in the file so that the id can be checked here: with 3 names,
        // only 0 to 2 pass.
        if (namedKind(i.kind) && (i.id < 0 || static_cast<std::size_t>(i.id) >= f.names.size())) return false;
        if (!std::isfinite(i.x) || !std::isfinite(i.y) || std::abs(i.x) > 1e6f || std::abs(i.y) > 1e6f) return false;
    }

    f.screens.resize(in.count(kScreenBytes, ReplayFile::kMaxFrames));
    for (ReplayScreen& s : f.screens) {
        s.frame = in.u32();
        s.width = in.i32();
        s.height = in.i32();
        s.dpiScale = in.f32();
        if (in.ok() && (s.width < 1 || s.width > 16384 || s.height < 1 || s.height > 16384 || !inRange(s.dpiScale, 0.1, 16)))
            return false;
    }

    f.wallClock.resize(in.count(8, ReplayFile::kMaxInputs));
    for (std::int64_t& t : f.wallClock) t = in.i64();
    f.remoteProbes.resize(in.count(1, ReplayFile::kMaxInputs));
    for (std::uint8_t& p : f.remoteProbes)
        if ((p = in.u8()) > 1) return false;
    f.remoteFetches.resize(in.count(4 + 1 + 1 + 4 + 4, 10000));
    for (ReplayRemoteFetch& r : f.remoteFetches) {
        r.frame = in.u32();
        r.origin = in.u8();
        r.status = in.u8();
        r.error = in.text(kMaxText);
        r.config = in.text(kMaxSummary);
        if (!in.ok() || r.origin > 2 || r.status > 3) return false;
    }
    f.summary = in.text(kMaxSummary);
    // Bytes left over after the summary refuse the file too, as they mean that it was written with
    // another layout.
    return in.atEnd();
}

}  // namespace

std::string ReplayFile::encode() const {
    play::BinaryWriter body;
    body.u64(contentHash);
    body.u32(run.seed);
    body.i32(run.level);
    body.text(run.scene);
    body.f64(run.admobLatency);
    body.f64(run.admobFill);
    body.f64(run.maxLatency);
    body.f64(run.maxFill);
    body.f64(run.adSeconds);
    body.u8(run.adsCloseThemselves ? 1 : 0);
    body.u8(run.networkReachable ? 1 : 0);
    body.text(run.timeZone);
    body.i32(run.screenWidth);
    body.i32(run.screenHeight);
    body.f32(run.dpiScale);
    body.u32(static_cast<std::uint32_t>(settings.size()));
    for (const ReplaySetting& s : settings) {
        body.text(s.key);
        body.u8(static_cast<std::uint8_t>(s.value.type));
        body.i64(s.value.kind);
        body.i64(s.value.integer);
        body.f64(s.value.real);
        body.text(s.value.bytes);
    }
    body.u32(static_cast<std::uint32_t>(names.size()));
    for (const std::string& n : names) body.text(n);
    body.u32(static_cast<std::uint32_t>(frameSeconds.size()));
    for (double s : frameSeconds) body.f64(s);
    body.u32(static_cast<std::uint32_t>(inputs.size()));
    for (const ReplayInput& i : inputs) {
        body.u32(i.frame);
        body.u8(static_cast<std::uint8_t>(i.kind));
        body.u8(static_cast<std::uint8_t>(i.axis));
        body.i32(i.id);
        body.f32(i.x);
        body.f32(i.y);
    }
    body.u32(static_cast<std::uint32_t>(screens.size()));
    for (const ReplayScreen& s : screens) {
        body.u32(s.frame);
        body.i32(s.width);
        body.i32(s.height);
        body.f32(s.dpiScale);
    }
    body.u32(static_cast<std::uint32_t>(wallClock.size()));
    for (std::int64_t t : wallClock) body.i64(t);
    body.u32(static_cast<std::uint32_t>(remoteProbes.size()));
    for (std::uint8_t p : remoteProbes) body.u8(p);
    body.u32(static_cast<std::uint32_t>(remoteFetches.size()));
    for (const ReplayRemoteFetch& r : remoteFetches) {
        body.u32(r.frame);
        body.u8(r.origin);
        body.u8(r.status);
        body.text(r.error);
        body.text(r.config);
    }
    body.text(summary);

    // The header is built only now, because the length and checksum need the finished body. The
    // checksum covers the body alone.
    play::BinaryWriter out;
    out.raw(kMagic);
    out.u32(kVersion);
    out.u64(body.bytes().size());
    out.u64(ContentHash::bytes(body.bytes()));
    out.raw(body.bytes());
    return std::move(out.bytes());
}

bool ReplayFile::write(const std::filesystem::path& file, std::string& error) const {
    const std::string bytes = encode();
    std::error_code ec;
    // A bare file name has no parent, so there is no directory to make. A failure here is not
    // reported by itself; opening the file below then fails.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // The bytes go to a sibling file that is then renamed over the target, so a failed write
    // leaves an earlier replay as it was. For run.rep the sibling is run.rep.tmp, in the same
    // directory.
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A stream keeps its failed state, so this one test also catches a file that did not open
        // or a write that fell short. The block's end closes the file before the rename.
        if (!stream.flush()) {
            error = "cannot write the replay " + temporary.string();
            return false;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = "cannot write the replay " + file.string() + ": " + ec.message();
        // remove() overwrites ec, so the message has to be built before it.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

std::optional<ReplayFile> ReplayFile::read(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "the replay " + file.string() + " does not exist or is not a file";
        return std::nullopt;
    }
    // The size is tested before anything is loaded, so an oversized file never gets into memory.
    // ec is read after the call that sets it, and a size that cannot be found gets the same
    // message.
    if (std::filesystem::file_size(file, ec) > kMaxFileBytes || ec) {
        error = "the replay " + file.string() + " is too large to be a replay";
        return std::nullopt;
    }
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream whole;
    whole << stream.rdbuf();
    if (!stream && !stream.eof()) {
        error = "cannot read the replay " + file.string();
        return std::nullopt;
    }
    std::optional<ReplayFile> out = decode(whole.str(), error);
    // decode() knows no file name, so its messages start with a verb and are completed here, as in
    // "the replay run.rep is corrupt".
    if (!out) error = "the replay " + file.string() + " " + error;
    return out;
}

std::optional<ReplayFile> ReplayFile::decode(const std::string& bytes, std::string& error) {
    play::BinaryReader in(bytes);
    if (bytes.size() < kMagic.size() || in.raw(kMagic.size()) != kMagic) {
        error = "is not a replay file";
        return std::nullopt;
    }
    const std::uint32_t version = in.u32();
    // The version is judged before length and checksum, so a replay of another format is told
    // apart from a damaged one.
    if (in.ok() && version != kVersion) {
        error = "has format version " + std::to_string(version) + "; this build plays only version " + std::to_string(kVersion) +
                " (record it again)";
        return std::nullopt;
    }
    const std::uint64_t length = in.u64();
    const std::uint64_t checksum = in.u64();
    // A 1000 byte body needs a file of 1028; if only 900 bytes are there, the message names 900
    // and 1028. A file with extra bytes at its end is refused here as well.
    if (!in.ok() || length != in.remaining()) {
        error = "is truncated (" + std::to_string(bytes.size()) + " bytes, " +
                std::to_string(kHeaderBytes + (in.ok() ? length : 0)) + " expected)";
        return std::nullopt;
    }
    const std::string_view body = in.raw(static_cast<std::size_t>(length));
    // Compared before any field is read, so damaged bytes are reported as corrupt and not as a
    // field out of its range.
    if (ContentHash::bytes(body) != checksum) {
        error = "is corrupt (its checksum does not match)";
        return std::nullopt;
    }
    play::BinaryReader fields(body);
    ReplayFile f;
    if (!readBody(fields, f)) {
        error = "is malformed (a field is out of its range)";
        return std::nullopt;
    }
    return f;
}

}  // namespace app
