// Keeps the whole site in the browser, so the game starts offline. Each
// build of the site names its own cache after its content: a new build
// installs beside the old one and the old one goes once the new is ready.
'use strict';
const kPrefix = `onestroke ${self.registration.scope} `;
const kCache = kPrefix + '@VERSION@';
const kFiles = @FILES@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache)
      .then((cache) => cache.addAll(kFiles.map((file) => new Request(file, {cache: 'reload'}))))
      .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((keys) => Promise.all(keys.filter((key) => key.startsWith(kPrefix) && key !== kCache)
                                      .map((key) => caches.delete(key))))
      .then(() => self.clients.claim()));
});

// Which leaderboard server the site plays on may change without a new
// build: asked of the site first, and kept; offline, the copy kept.
function services(request) {
  return fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      // Only into this build's cache while it is there: a newer build may
      // have dropped it.
      caches.has(kCache).then((kept) => kept && caches.open(kCache).then((cache) => cache.put(request, copy)));
    }
    return response;
  }).catch(() => caches.match(request, {ignoreSearch: true, cacheName: kCache})
      .then((cached) => cached || Response.error()));
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  if (new URL(request.url).pathname.endsWith('/services.json')) {
    event.respondWith(services(request));
    return;
  }
  // The page's address may carry a query (?script=...): it is still the page.
  // Looked up by name, not opened: opening would make again the cache a newer
  // build has just dropped, and leave it behind.
  event.respondWith(caches.match(request, {ignoreSearch: true, cacheName: kCache})
      .then((cached) => cached || fetch(request)));
});
