// A scripted stream of settings writes for the durability campaign
// (scripts/durability.py): the keys the game would change from its menus
// (volumes, ad counts, the daily reward date, ...), written one after the
// other through the settings store. After each write has returned it prints
// "ack N" on stdout, so a campaign that kills this program knows which
// writes must have survived.
//   store_writer FILE FIRST COUNT
// Write number N sets key and value as writeFor(N) says; the campaign
// computes the same sequence.
#include "engine/store/SettingsStore.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void write(eng::SettingsStore& store, long n) {
    char text[64];
    switch (n % 6) {
    case 0: store.setFloat("Music Volume", float(n % 101) / 100.0f); break;
    case 1: store.setFloat("VFX Volume", float((n * 7) % 101) / 100.0f); break;
    case 2: store.setInt("Car" + std::to_string(n % 7) + "CarAdsCount", int(n)); break;
    case 3:
        std::snprintf(text, sizeof text, "2026-12-25 %02ld:%02ld:%02ld #%ld", (n / 3600) % 24, (n / 60) % 60, n % 60, n);
        store.setString("DateTimePref", text);
        break;
    case 4: store.setInt("LevelUnlockNumber", int(n % 50)); break;
    default: store.setInt("DailyRewardNumber", int(n % 7)); break;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: store_writer FILE FIRST COUNT\n");
        return 2;
    }
    auto store = eng::SettingsStore::open(argv[1]);
    const long first = std::atol(argv[2]);
    const long count = std::atol(argv[3]);
    std::printf("open\n");
    std::fflush(stdout);
    for (long n = first; n < first + count; ++n) {
        write(*store, n);
        std::printf("ack %ld\n", n);
        std::fflush(stdout);
    }
    return 0;
}
