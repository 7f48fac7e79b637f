// Before main() starts: the persistent folder is mounted (IndexedDB-backed) and read back, so
// that the game opens the progress it saved last time. Without IndexedDB (a private window in
// some browsers) the game still runs, on a folder that lasts as long as the page.
Module.storygameStorage = {mounted: false, running: false, again: false, synced: 0, failed: 0, lastError: ''};
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
    const state = Module.storygameStorage;
    FS.mkdir('/persist');
    try {
        FS.mount(IDBFS, {}, '/persist');
    } catch (error) {
        console.warn('storage: the browser\'s storage cannot be used (' + error + '): progress lasts until the page closes');
        return;
    }
    addRunDependency('storygame-storage');
    FS.syncfs(true, (error) => {
        if (error) {
            state.lastError = String(error);
            console.warn('storage: the saved progress could not be read from the browser\'s storage: ' + error);
        } else {
            state.mounted = true;
        }
        removeRunDependency('storygame-storage');
    });
});

// Browsers may clear a site's storage when the device runs short of space, unless the site's
// storage is marked persistent: asked for at the first touch (some browsers ask the player).
document.addEventListener('pointerup', () => {
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
}, {once: true, capture: true});
