// Offline play: every file of the build is cached at the first visit; a new build (a new list of files
// below) is cached beside the old one and takes over, and the old cache goes.
const BUILD = '__BUILD__';
const FILES = __FILES__;
const CACHE = 'dicesiege-' + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('dicesiege-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  // the clock check asks the server itself, never the cache
  if (event.request.method !== 'GET' || url.origin !== location.origin || url.searchParams.has('clock')) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => {
      if (hit) return hit;
      if (event.request.mode === 'navigate') return cache.match('./').then((page) => page || fetch(event.request));
      return fetch(event.request);
    })));
});
