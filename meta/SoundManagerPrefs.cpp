/*
 * Fetches a volume by its key through the shared prefs reader.
 */
#include "meta/SoundManagerPrefs.h"

#include "meta/Prefs.h"

namespace meta {

float SoundManagerPrefs::GetVolume(const std::string& key) { return readFloat(key); }

}  // namespace meta
