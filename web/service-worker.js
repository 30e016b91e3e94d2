// The offline copy: every file the page fetched is kept, so the page opens from the home screen
// without a network. The page itself and its manifests are asked of the network first (a new
// build is picked up at once when online), everything else is answered from the copy first.
var CACHE = 'jarbloom-v1';
var NETWORK_FIRST = /(\/|index\.html|manifest\.json|manifest\.webmanifest|page\.js|jarbloom\.js|jarbloom\.wasm)$/;

self.addEventListener('install', function (event) { self.skipWaiting(); });
self.addEventListener('activate', function (event) { event.waitUntil(self.clients.claim()); });

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  var keep = function (response) {
    if (response.ok && response.status === 200) {
      var copy = response.clone();
      caches.open(CACHE).then(function (cache) { cache.put(request, copy); });
    }
    return response;
  };
  if (NETWORK_FIRST.test(new URL(request.url).pathname)) {
    event.respondWith(fetch(request).then(keep).catch(function () {
      return caches.match(request).then(function (hit) { return hit || Response.error(); });
    }));
    return;
  }
  event.respondWith(caches.match(request).then(function (hit) { return hit || fetch(request).then(keep); }));
});
