// Keeps the game's files so the page starts without a network, one cache per build: the build
// stamp below is put in by the build (web/pack.mjs), so each build is a new worker to the
// browser. A worker keeps its build only when every file it fetched has the digest the build's
// list (build.json) gives, so a deploy that lands while it downloads never leaves it with
// files of two builds; it then answers the page's files from its own cache alone. A new build
// installs beside the running one and waits until the page, between levels, asks it to take
// over; then the caches of older builds go. Other requests (an input script) go to the network.
'use strict';

const BUILD = '%BUILD%';
const PREFIX = 'nailrush-';
const CACHE = PREFIX + BUILD;

function scoped(name) {
  return new URL(name, self.registration.scope).href;
}

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

async function fetchChecked(file) {
  // Asks the server (a 304 when the page's own download is still in the browser's cache).
  const response = await fetch(scoped(file.name), { cache: 'no-cache' });
  if (!response.ok) throw new Error(`${file.name}: ${response.status}`);
  const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  if (digest !== file.sha256) throw new Error(`${file.name} is not the file of build ${BUILD}`);
  return response;
}

async function keepBuild() {
  const listed = await fetch(scoped('build.json'), { cache: 'no-cache' });
  if (!listed.ok) throw new Error(`build.json: ${listed.status}`);
  const build = await listed.clone().json();
  if (build.stamp !== BUILD) throw new Error(`the server has build ${build.stamp}, this worker is ${BUILD}`);
  const responses = await Promise.all(build.files.map(fetchChecked));
  const cache = await caches.open(CACHE);
  await Promise.all(responses.map((response, i) => cache.put(scoped(build.files[i].name), response)));
  await cache.put(scoped('build.json'), listed);
}

self.addEventListener('install', (event) => {
  event.waitUntil(keepBuild().catch(async (e) => {
    await caches.delete(CACHE);
    throw e;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith(PREFIX) && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (event.data === 'skipWaiting') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  url.search = '';
  url.hash = '';
  if (url.href === self.registration.scope) url.href = scoped('index.html');
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(url.href))
    .then((kept) => kept || fetch(request)));
});
