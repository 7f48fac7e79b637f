#pragma once
// The browser's persistent storage. The folder below is a file system kept in the page's memory
// and backed by IndexedDB (Emscripten's IDBFS): persistent_storage.js mounts it and reads it back
// from IndexedDB before main() starts, and what is written into it reaches IndexedDB when it is
// synced, so that a reload, a closed tab or a killed browser finds it again.

#include <memory>

#include "platform/preference_store.h"

namespace sg {

inline constexpr const char* persistentFolder = "/persist";

// Starts writing the folder's changes to IndexedDB. A sync asked for while one runs is done
// once more after it, so that the last change always gets there.
void syncPersistentStorage();

// The store, writing through to the browser's storage: after every flush, and once at the
// start (opening may have moved a damaged file aside).
std::unique_ptr<PreferenceStore> writeThroughToBrowserStorage(std::unique_ptr<PreferenceStore> store);

}  // namespace sg
