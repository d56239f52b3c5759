// Power-loss runs for the settings store (scripts/durability.py --power-loss).
// A SQLite VFS shim passes every file operation to the real one and, on each
// sync, copies the synced file to "<file>.durable": that copy is what a disk
// would hold after a power cut that drops every write not yet synced.
//   store_powerloss write FILE FIRST COUNT CUT   writes; at write CUT stops dead
//                                                (no close, no more I/O) after
//                                                printing "ack N" per returned write
//   store_powerloss cut FILE                     replaces the files by their
//                                                durable copies, as after the cut
// Write N sets "TotalCurrency" = N and "Stars 0 <N % 20>" = N, in one commit each.
#include "engine/store/SettingsStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

sqlite3_vfs* g_real = nullptr;

struct ShimFile {
    sqlite3_file base;        // must come first
    const sqlite3_io_methods* realMethods;
    std::string* path;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

ShimFile* shim(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }

void copyDurable(const std::string& path) {
    std::error_code ec;
    fs::copy_file(path, path + ".durable", fs::copy_options::overwrite_existing, ec);
}

int xClose(sqlite3_file* f) {
    ShimFile* s = shim(f);
    const int rc = s->real()->pMethods->xClose(s->real());
    delete s->path;
    return rc;
}
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return shim(f)->real()->pMethods->xRead(shim(f)->real(), b, n, o); }
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    return shim(f)->real()->pMethods->xWrite(shim(f)->real(), b, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return shim(f)->real()->pMethods->xTruncate(shim(f)->real(), size); }
int xSync(sqlite3_file* f, int flags) {
    ShimFile* s = shim(f);
    const int rc = s->real()->pMethods->xSync(s->real(), flags);
    if (rc == SQLITE_OK && s->path) copyDurable(*s->path);
    return rc;
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return shim(f)->real()->pMethods->xFileSize(shim(f)->real(), size); }
int xLock(sqlite3_file* f, int l) { return shim(f)->real()->pMethods->xLock(shim(f)->real(), l); }
int xUnlock(sqlite3_file* f, int l) { return shim(f)->real()->pMethods->xUnlock(shim(f)->real(), l); }
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return shim(f)->real()->pMethods->xCheckReservedLock(shim(f)->real(), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) { return shim(f)->real()->pMethods->xFileControl(shim(f)->real(), op, arg); }
int xSectorSize(sqlite3_file* f) { return shim(f)->real()->pMethods->xSectorSize(shim(f)->real()); }
int xDeviceCharacteristics(sqlite3_file* f) {
    return shim(f)->real()->pMethods->xDeviceCharacteristics(shim(f)->real());
}
int xShmMap(sqlite3_file* f, int pg, int sz, int ext, void volatile** p) {
    return shim(f)->real()->pMethods->xShmMap(shim(f)->real(), pg, sz, ext, p);
}
int xShmLock(sqlite3_file* f, int off, int n, int flags) { return shim(f)->real()->pMethods->xShmLock(shim(f)->real(), off, n, flags); }
void xShmBarrier(sqlite3_file* f) { shim(f)->real()->pMethods->xShmBarrier(shim(f)->real()); }
int xShmUnmap(sqlite3_file* f, int del) { return shim(f)->real()->pMethods->xShmUnmap(shim(f)->real(), del); }

const sqlite3_io_methods kMethods = {
    2, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock, xFileControl,
    xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, nullptr, nullptr,
};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    ShimFile* s = shim(f);
    const int rc = g_real->xOpen(g_real, name, s->real(), flags, outFlags);
    s->base.pMethods = nullptr;
    if (rc != SQLITE_OK) return rc;
    s->path = name ? new std::string(name) : nullptr;
    s->base.pMethods = &kMethods;
    return SQLITE_OK;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    // A deleted file is gone from the disk too (SQLite syncs the folder when it matters).
    std::error_code ec;
    fs::remove(std::string(name) + ".durable", ec);
    return g_real->xDelete(g_real, name, syncDir);
}

sqlite3_vfs g_shim;

void installShim() {
    g_real = sqlite3_vfs_find(nullptr);
    g_shim = *g_real;
    g_shim.zName = "powerloss";
    g_shim.szOsFile = int(sizeof(ShimFile)) + g_real->szOsFile;
    g_shim.xOpen = xOpen;
    g_shim.xDelete = xDelete;
    g_shim.pAppData = nullptr;
    sqlite3_vfs_register(&g_shim, /*makeDefault=*/1);
}

int writeRun(const std::string& file, long first, long count, long cut) {
    installShim();
    auto store = eng::SettingsStore::open(file);
    for (long n = first; n < first + count; ++n) {
        if (n == cut) {
            std::fflush(stdout);
            _exit(0);  // the power goes: no close, nothing more reaches the disk
        }
        store->setInt("TotalCurrency", int(n));
        store->setInt("Stars 0 " + std::to_string(n % 20), int(n));
        std::printf("ack %ld\n", n);
        std::fflush(stdout);
    }
    store.reset();
    return 0;
}

int cutPower(const std::string& file) {
    for (const char* suffix : {"", "-wal", "-journal"}) {
        const std::string path = file + suffix;
        std::error_code ec;
        if (fs::exists(path + ".durable")) fs::rename(path + ".durable", path, ec);
        else fs::remove(path, ec);  // never synced: nothing of it reached the disk
    }
    std::error_code ec;
    fs::remove(file + "-shm", ec);  // shared memory does not survive a power cut
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::strcmp(argv[1], "write") == 0)
        return writeRun(argv[2], std::atol(argv[3]), std::atol(argv[4]), std::atol(argv[5]));
    if (argc == 3 && std::strcmp(argv[1], "cut") == 0) return cutPower(argv[2]);
    std::fprintf(stderr, "usage: store_powerloss write FILE FIRST COUNT CUT | cut FILE\n");
    return 2;
}
