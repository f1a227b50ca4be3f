// What the browser tests share: a static server for the site, headless Chromium, a page of the game at a
// fixed second, waiting for the game's next wait, and the native game over a pipe at that second.
import { execFileSync, spawnSync } from 'node:child_process';
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));
export const site = resolve(root, process.env.NUMERIAD_SITE ?? 'build-web/site');
export const native_binary = resolve(root, process.env.NUMERIAD_NATIVE ?? 'build/numeriad');

// The second every fixed-clock game is played at, here and natively.
export const second = '2026-01-01T00:00:00Z';

// The content type of each kind of file the site has, for the servers of the tests and the benchmark.
export const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.woff2': 'font/woff2',
  '.txt': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
};

// Serves the site's files on 127.0.0.1 at a free port, nothing outside it; with a prefix, at that path
// (e.g. '/games/numeriad/') and nothing elsewhere. The returned `dir` may be changed to serve another site,
// `requests` counts the requests for each path, and `stop()` also drops the connections open.
export async function serve(dir = site, { prefix = '/' } = {}) {
  const served = { dir, requests: new Map() };
  const server = createServer((request, response) => {
    const dir = served.dir;
    let path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    served.requests.set(path, (served.requests.get(path) ?? 0) + 1);
    if (!path.startsWith(prefix)) {
      response.writeHead(404).end();
      return;
    }
    path = '/' + path.slice(prefix.length);
    const file = resolve(dir, '.' + (path.endsWith('/') ? path + 'index.html' : path));
    if ((file !== dir && !file.startsWith(dir + sep)) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'content-type': types[extname(file)] ?? 'application/octet-stream' });
    createReadStream(file).pipe(response);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const close = () => new Promise((done) => server.close(done));
  return Object.assign(served, {
    url: `http://127.0.0.1:${server.address().port}${prefix}`,
    close,
    stop: () => {
      const closed = close();
      server.closeAllConnections();
      return closed;
    },
  });
}

// Debian's chromium: $CHROMIUM, or chromium on PATH, or /usr/bin/chromium.
export function chromium_path() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(':')) {
    const candidate = join(dir || '.', 'chromium');
    if (existsSync(candidate)) return candidate;
  }
  return '/usr/bin/chromium';
}

export function launch() {
  // /dev/shm is small or missing in containers and chroots.
  return chromium.launch({ executablePath: chromium_path(), headless: true, args: ['--disable-dev-shm-usage'] });
}

// A new page of the game, its clock fixed at `second` unless told otherwise, once it waits for the first time.
export async function open_game(browser, url, { viewport = { width: 1280, height: 800 }, touch = false, clock = second } = {}) {
  const context = await browser.newContext({ viewport, hasTouch: touch, isMobile: touch, locale: 'ko-KR' });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  if (clock) await page.clock.setFixedTime(new Date(clock));
  await page.goto(url);
  await next_wait(page, 0);
  page.errors = errors;
  return page;
}

// Serves the site (with serve's options) and starts a browser before the tests of the suite it is called in,
// and closes both after them; the returned object holds `server` and `browser` meanwhile.
export function served_browser(dir = site, options = {}) {
  const suite = {};
  before(async () => {
    suite.server = await serve(dir, options);
    suite.browser = await launch();
  });
  after(async () => {
    await suite.browser?.close();
    await suite.server?.close();
  });
  return suite;
}

// What served_browser sets up (for the site in dir), as a function that opens a new page of the game there,
// with open_game's options.
export function game_pages(dir = site) {
  const suite = served_browser(dir);
  return (options) => open_game(suite.browser, suite.server.url, options);
}

// Waits until the game has begun more than `after` waits (or has ended) and sits in a wait; its state.
export async function next_wait(page, after) {
  const handle = await page.waitForFunction(
    (n) => {
      const g = window.numeriad;
      if (!g) return false;
      const state = g.state();
      if (state === 'ended' || ((state === 'pause' || state === 'ask') && g.waits() > n)) return state;
      return false;
    },
    after,
    { timeout: 15000 },
  );
  return handle.jsonValue();
}

export const look = (page) =>
  page.evaluate(() => ({ state: numeriad.state(), waits: numeriad.waits(), transcript: numeriad.transcript() }));

// What the native game writes to a pipe when given this input at `second`, under libfaketime.
export function native(input) {
  const lib = execFileSync('dpkg', ['-L', 'libfaketime'], { encoding: 'utf8' })
    .split('\n')
    .find((line) => line.endsWith('/libfaketime.so.1'));
  const run = spawnSync(native_binary, [], {
    input: Buffer.from(input, 'utf8'),
    env: {
      ...process.env,
      LD_PRELOAD: lib,
      FAKETIME: second.replace('T', ' ').replace('Z', ''),
      TZ: 'UTC',
      FAKETIME_DONT_FAKE_MONOTONIC: '1',
    },
    maxBuffer: 64 << 20,
  });
  if (run.status !== 0) throw new Error(`native numeriad ended with ${run.status}: ${run.stderr}`);
  return run.stdout.toString('utf8');
}

// What the native game has written when it waits for more than `given`: its output for that input, but the
// line break it writes once the input has run out.
export function native_wait(given) {
  const output = native(given);
  if (!output.endsWith('\n')) throw new Error(`the native game did not wait after ${JSON.stringify(given)}`);
  return output.slice(0, -1);
}

// The last line of a text, line breaks at its end aside.
export const last_line = (text) => text.replace(/\n+$/, '').split('\n').pop();
