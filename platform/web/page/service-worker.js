// Keeps the game for offline starts: at installation every file of this build is stored in a
// cache named after the build (scripts/web writes the list and the name below); afterwards the
// page's requests are answered from it, falling back to the network for anything else. A new
// build gets a new cache, and the old ones are removed once it takes over.
'use strict';
const build = '@BUILD@';
const files = @FILES@;
const cacheName = 'storygame-' + build;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('storygame-') && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  // The page itself is looked up without its query (?chapter=0 is still the same page).
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(event.request, {ignoreSearch: url.pathname.endsWith('/') || url.pathname.endsWith('.html')}))
    .then((cached) => cached || fetch(event.request)));
});
