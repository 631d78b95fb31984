// Makes every start after the first work without a network: the page and the game are kept in
// the browser's cache when the worker installs. A start is served from the cache at once, and
// the cache is refreshed from the network behind it, so a new version is there the time after.
'use strict';
const CACHE = 'fightdeck-v1';
const FILES = [
  './', 'index.html', 'fightdeck.js', 'fightdeck.wasm', 'fightdeck.data',
  'manifest.webmanifest', 'icon-192.png', 'icon-512.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const cached = await cache.match(request, { ignoreSearch: true });
    const refresh = fetch(request).then((response) => {
      if (response.ok) cache.put(request, response.clone());
      return response;
    });
    if (cached) {
      refresh.catch(() => {});
      event.waitUntil(refresh.then(() => {}, () => {}));
      return cached;
    }
    return refresh;
  }));
});
