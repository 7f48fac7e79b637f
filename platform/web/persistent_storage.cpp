/*
 * Wraps a preference store so that its flushes also carry the in-memory files on to IndexedDB.
 * Reads and writes go straight to the wrapped store; construction, flush() and destruction each
 * ask for a sync. Syncs finish later, between the page's other work, and Module.storygameStorage
 * makes sure they run one at a time.
 */
#include "platform/web/persistent_storage.h"

#include <emscripten.h>

namespace sg {

namespace {

// The page keeps the state of its syncs in Module.storygameStorage (the page's tests read it):
// running, whether another is due, how many succeeded and failed, the last error.
EM_JS(void, startStorageSync, (), {
    const state = Module.storygameStorage;
    if (!state || !state.mounted) return;
    if (state.running) {
        // Only a flag, not a count: five requests during one sync lead to a single further sync,
        // which picks up all their changes.
        state.again = true;
        return;
    }
    state.running = true;
    const run = () => FS.syncfs(false, (error) => {
        if (error) {
            // A failed sync is not tried again by itself; the next request starts a new one.
            state.failed++;
            state.lastError = String(error);
            console.warn("storage: the saved progress could not be written to the browser storage: " + error);
        } else {
            state.synced++;
        }
        if (state.again) {
            // Cleared before the new run, so that a request arriving during that run can set it
            // again.
            state.again = false;
            run();
        } else {
            state.running = false;
        }
    });
    run();
});

class WriteThroughStore final : public PreferenceStore {
public:
    explicit WriteThroughStore(std::unique_ptr<PreferenceStore> store) : store_(std::move(store)) {
        syncPersistentStorage();
    }
    ~WriteThroughStore() override {
        // The store closes first, so that anything it writes while closing is in the folder before
        // the sync starts.
        store_.reset();
        syncPersistentStorage();
    }
    int getInt(std::string_view key, int defaultValue) override { return store_->getInt(key, defaultValue); }
    std::string getString(std::string_view key, std::string_view defaultValue) override {
        return store_->getString(key, defaultValue);
    }
    void setInt(std::string_view key, int value) override { store_->setInt(key, value); }
    void setString(std::string_view key, std::string_view value) override { store_->setString(key, value); }
    bool flush() override {
        // The file must be written before the sync copies it. The result speaks for the wrapped
        // store only, as the sync has not finished by then.
        const bool flushed = store_->flush();
        syncPersistentStorage();
        return flushed;
    }

private:
    std::unique_ptr<PreferenceStore> store_;
};

}  // namespace

void syncPersistentStorage() { startStorageSync(); }

std::unique_ptr<PreferenceStore> writeThroughToBrowserStorage(std::unique_ptr<PreferenceStore> store) {
    return std::make_unique<WriteThroughStore>(std::move(store));
}

}  // namespace sg
