// The offline copy, so the page opens from the home screen without a network. Once installed it
// copies the page and, listed by the content manifest, every file of the content pack. The page
// and its manifests are asked of the network first (a new build is picked up at once when
// online); a copy answered for them without the network is marked, so the page knows it must read
// the content from this copy (its synchronous reads go past the worker to the network).
var CACHE = 'jarbloom-v1';
var NETWORK_FIRST = /(\/|index\.html|manifest\.json|manifest\.webmanifest|page\.js|jarbloom\.js|jarbloom\.wasm)$/;
var PAGE = ['./', 'index.html', 'page.js', 'jarbloom.js', 'jarbloom.wasm', 'manifest.webmanifest'];

function copyEverything() {
  return caches.open(CACHE).then(function (cache) {
    return cache.addAll(PAGE).then(function () {
      return fetch('content/manifest.json', {cache: 'no-cache'});
    }).then(function (response) {
      if (!response.ok) throw new Error('manifest.json: HTTP ' + response.status);
      return cache.put('content/manifest.json', response.clone()).then(function () { return response.json(); });
    }).then(function (manifest) {
      var urls = Object.keys(manifest.files).map(function (rel) {
        return 'content/' + rel.split('/').map(encodeURIComponent).join('/');
      });
      // A few at a time: the pack is tens of megabytes.
      var next = 0;
      function worker() {
        if (next >= urls.length) return Promise.resolve();
        var url = urls[next++];
        return cache.match(url).then(function (hit) { return hit || cache.add(url); }).then(worker);
      }
      return Promise.all([worker(), worker(), worker(), worker()]);
    });
  });
}

self.addEventListener('install', function (event) { self.skipWaiting(); });
self.addEventListener('activate', function (event) {
  event.waitUntil(self.clients.claim().then(function () {
    copyEverything().catch(function () {});  // the next visit tries again
  }));
});

function offlineCopy(response) {
  var headers = new Headers(response.headers);
  headers.set('X-Jarbloom-Offline', '1');
  return response.blob().then(function (body) {
    return new Response(body, {status: response.status, statusText: response.statusText, headers: headers});
  });
}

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
      return caches.match(request, {ignoreSearch: true}).then(function (hit) {
        return hit ? offlineCopy(hit) : Response.error();
      });
    }));
    return;
  }
  event.respondWith(caches.match(request).then(function (hit) { return hit || fetch(request).then(keep); }));
});
