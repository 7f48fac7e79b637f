// The page around the game: what the address asks for becomes the game's arguments, the
// loading message goes once the game runs, and the service worker keeps the game for offline
// starts (and for the home screen).
'use strict';
(() => {
  const query = new URLSearchParams(location.search);
  const args = [];
  // ?chapter=N opens chapter N as the home screen would (for authors and tests).
  const chapter = query.get('chapter');
  if (chapter !== null && /^[0-9]{1,4}$/.test(chapter)) args.push('--chapter', chapter);
  // ?transcript writes the game's events to the console, one JSON line each.
  if (query.has('transcript')) args.push('--transcript', '-');

  const status = document.getElementById('status');
  const canvas = document.getElementById('canvas');
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  // The browser's own gestures (double-tap zoom, pinch, pull to refresh) never reach the page.
  for (const name of ['gesturestart', 'dblclick']) document.addEventListener(name, (event) => event.preventDefault());
  document.addEventListener('touchmove', (event) => event.preventDefault(), {passive: false});

  window.Module = {
    arguments: args,
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => { status.textContent = text ? 'Loading…' : ''; },
    onRuntimeInitialized: () => { status.textContent = ''; },
    onAbort: (what) => { status.textContent = 'The game stopped: ' + what; },
  };

  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('service-worker.js').catch((error) => console.warn('offline: ' + error));
    });
  }
})();
