// The game's files for offline play, one cache per build. make_worker.py fills in BUILD (a hash
// of every file below) and FILES. A new build installs beside the old one and waits: the page
// switches to it when it starts (never while a level is open), and only then are older caches
// deleted. A failed download fails the install, and the old build stays in charge.
"use strict";
const BUILD = "@BUILD@";
const FILES = @FILES@;
const CACHE = "fifty-" + BUILD;
let opened = null;  // the cache, opened once per start of the worker

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      // Past the HTTP cache: a stale file would be stored under the new build's name.
      await cache.addAll(FILES.map((f) => new Request(f, { cache: "reload" })));
    } catch (e) {
      await caches.delete(CACHE);
      throw e;
    }
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("fifty-") && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  event.respondWith((async () => {
    opened = opened || caches.open(CACHE);
    const cache = await opened;
    const hit = request.mode === "navigate"
      ? await cache.match("index.html")
      : await cache.match(request, { ignoreSearch: true });
    return hit || fetch(request);
  })());
});
