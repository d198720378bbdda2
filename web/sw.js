// Offline play: every file of the site is cached on the first visit and served from the
// cache afterwards. The build writes each file's SHA-256 into FILES and a version made from
// them, so a new build fills a cache of its own and never mixes with the old one:
//   - its files are fetched past the browser's HTTP cache (a static host lets it keep the old
//     ones for a year), and each must be the very file this build lists: a server half-way
//     through a deploy (a new quorbel.js beside the old quorbel.wasm) fails the install, and
//     the running build stays until a later visit finds the new one whole;
//   - the new version waits while a page plays the old one; the page tells the player, and
//     takes it (the message 'take-update', then a reload) when the home screen next shows.
'use strict';

var VERSION = '@VERSION@';
var FILES = @FILES@;  // [[name, sha256 in hex], ...]
var CACHE = 'quorbel-' + VERSION;

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function (b) { return ('0' + b.toString(16)).slice(-2); }).join('');
}

// The file `name` from the server itself, checked against the hash this build lists.
function fetchChecked(name, sha256) {
  return fetch(new Request(name, {cache: 'no-store'})).then(function (response) {
    if (!response.ok) throw new Error(name + ': ' + response.status);
    return response.clone().arrayBuffer().then(function (body) { return crypto.subtle.digest('SHA-256', body); })
      .then(function (digest) {
        if (hex(digest) !== sha256) throw new Error(name + ' is not of this build (the site is being updated)');
        return response;
      });
  });
}

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(FILES.map(function (file) {
      return fetchChecked(file[0], file[1]).then(function (response) { return cache.put(file[0], response); });
    }));
  }).catch(function (e) {
    // Nothing half-filled stays: the next visit tries the whole build again.
    return caches.delete(CACHE).then(function () { throw e; });
  }));
});

self.addEventListener('message', function (event) {
  if (event.data === 'take-update') self.skipWaiting();
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('quorbel-') === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

// The page's own files come from the cache; the address's parameters don't make another page.
self.addEventListener('fetch', function (event) {
  var url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(event.request, {ignoreSearch: true}).then(function (hit) {
      return hit || fetch(event.request);
    });
  }));
});
