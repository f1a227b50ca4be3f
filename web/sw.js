// The service worker: every file of the page kept in a cache named by the build's content, so that after
// one visit the page loads and plays with no network; a new build's worker fills its own cache, takes over
// and deletes the old one. `make web` writes the build's name and its files, each with the SHA-256 of its
// content, in the two lines below.
const build = 'unbuilt';
const files = [];

const scope = self.registration.scope;
const prefix = `numeriad:${scope}:`; // another copy of the site on this host keeps its own caches
const name = prefix + build;

// A file as this build has it: the copy the browser already holds, the one the page has just loaded,
// when it is this build's (so a first visit fetches each file once), or else a fresh one. The page is
// loaded as the scope's own address, and that copy is the one kept for index.html.
function fetch_file(file, integrity) {
  const url = new URL(file === 'index.html' ? './' : file, scope);
  return fetch(url, { cache: 'force-cache', integrity })
    .catch(() => fetch(url, { cache: 'reload', integrity }))
    .then((response) => {
      if (!response.ok) throw new Error(`${file}: ${response.status}`);
      return response;
    });
}

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(name)
      .then((cache) =>
        Promise.all(files.map(([file, integrity]) => fetch_file(file, integrity).then((response) => cache.put(new URL(file, scope), response)))),
      )
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith(prefix) && n !== name).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

// The page's files from the cache; anything else (the packages to download) from the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  if (!url.href.startsWith(scope)) return;
  if (url.pathname.endsWith('/')) url.pathname += 'index.html';
  url.search = '';
  url.hash = '';
  event.respondWith(
    caches
      .open(name)
      .then((cache) => cache.match(url.href))
      .then((hit) => hit ?? fetch(event.request)),
  );
});
