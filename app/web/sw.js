// The page's service worker: keeps one build of the page (its HTML, script, WebAssembly, packed
// assets, manifest and icons) in a cache named after the build's version, and answers from it
// first, so that the game starts and plays offline. A new build is a new sw.js (its version
// below, written by cmake/WebBuildStamp.cmake): it installs beside the old one, takes over,
// and deletes the old build's cache; the page's next load is the new build.
"use strict";

const VERSION = "@CUTPATH_VERSION@";
const CACHE = "cutpath-" + VERSION;
// Fetched when this worker installs (small); index.wasm and index.data are put in the cache as
// they pass (here, or by the page itself on a visit this worker does not control yet).
const SHELL = ["./", "index.js", "manifest.webmanifest", "icon-192.png", "icon-512.png", "icon-maskable-512.png",
               "apple-touch-icon.png"];
const BUILD_FILES = new Set(["index.js", "index.wasm", "index.data", ...SHELL.slice(1)]);

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(SHELL.map((path) => new Request(path, { cache: "reload" }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("cutpath-") && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The cache's name for a request of the page, or null for what is not the build's (the query
// is the game's options: every address of the page is the one page).
function keyOf(request) {
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return null;
  const scope = new URL(self.registration.scope);
  if (!url.pathname.startsWith(scope.pathname)) return null;
  const path = url.pathname.slice(scope.pathname.length);
  if (request.mode === "navigate" || path === "" || path === "index.html") return "./";
  return BUILD_FILES.has(path) ? path : null;
}

self.addEventListener("fetch", (event) => {
  const key = keyOf(event.request);
  if (!key) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const kept = await cache.match(key, { ignoreSearch: true });
    if (kept) return kept;
    const response = await fetch(event.request);
    if (response.ok && response.type === "basic") cache.put(key, response.clone()).catch(() => {});
    return response;
  }));
});
