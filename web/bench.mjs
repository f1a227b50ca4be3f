// Figures of the page (not a test), in one table: the site's weight and gzip, the time from navigation to
// the first line drawn, cold and warm, at 1x, 4x and 6x CPU slowdown, the time from a key at a pause to
// its answer drawn, the renderer's memory over 400 games in one page, Lighthouse's mobile scores; and
// screenshots at a desktop and a phone size. The site is served compressed, as the README tells a host.
import { execFile } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, relative, resolve } from 'node:path';
import { promisify } from 'node:util';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { chromium_path, look, next_wait, open_game, site, types } from './tests/harness.mjs';

const runs = Number(process.env.NUMERIAD_RUNS ?? 7);
const games = Number(process.env.NUMERIAD_GAMES ?? 400);
const shots = resolve(process.env.NUMERIAD_SHOTS ?? 'build-web');
const lighthouse = process.env.NUMERIAD_LIGHTHOUSE;

const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
const mib = (n) => `${(n / 1048576).toFixed(1)} MiB`;
const ms = (n) => `${Math.round(n)} ms`;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const spread = (values) => `${ms(median(values))} (${ms(Math.min(...values))} to ${ms(Math.max(...values))})`;
const is_package = (name) => /\.(deb|zip|dsc|changes|buildinfo|tar\.\w+)$|^SHA256SUMS$/.test(name);

// Every file of the page, and its gzip at the level a host would use.
function page_files(dir) {
  const found = [];
  for (const name of readdirSync(dir).sort()) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) found.push(...page_files(path));
    else if (!is_package(name)) found.push(path);
  }
  return found;
}
const files = page_files(site).map((path) => {
  const bytes = readFileSync(path);
  return { name: relative(site, path), bytes, gzip: gzipSync(bytes, { level: 9 }) };
});


// The site as a static host serves it: gzip to a client that takes it, the page revalidated, the rest cached.
async function serve_compressed() {
  const by_path = new Map(files.map((f) => [`/${f.name}`, f]));
  const server = createServer((request, response) => {
    let path = new URL(request.url, 'http://localhost').pathname;
    if (path.endsWith('/')) path += 'index.html';
    const file = by_path.get(decodeURIComponent(path));
    if (!file) return response.writeHead(404).end();
    const headers = {
      'content-type': types[extname(path)] ?? 'application/octet-stream',
      'cache-control': /\.(html|webmanifest)$|\/sw\.js$/.test(path) ? 'no-cache' : 'max-age=3600',
      vary: 'accept-encoding',
    };
    const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] ?? '') && !path.endsWith('.png');
    if (gzip) headers['content-encoding'] = 'gzip';
    response.writeHead(200, headers).end(gzip ? file.gzip : file.bytes);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((done) => server.close(done)) };
}

// Watches the page from outside the game: when the game's first text is drawn (as plain text while the
// terminal loads, or by the terminal), when the terminal is up and takes keys, and for each key pressed at
// a pause, when the terminal has drawn the game's answer.
function watch() {
  const bench = (window.bench = { first_text: null, terminal: null, keys: [] });
  new MutationObserver((records) => {
    const now = performance.now();
    const early = document.getElementById('early');
    if (bench.first_text === null && early?.isConnected && early.textContent.trim() !== '') bench.first_text = now;
    if (bench.terminal === null && window.numeriad) bench.terminal = now;
    const rows = document.querySelector('.xterm-rows');
    if (!rows || !records.some((record) => rows.contains(record.target))) return;
    if (bench.first_text === null && rows.textContent.trim() !== '') bench.first_text = now;
    const key = bench.keys[bench.keys.length - 1];
    if (key && key.drawn === null && window.numeriad.waits() > key.waits) key.drawn = now;
  }).observe(document, { subtree: true, childList: true, characterData: true });
  document.addEventListener(
    'keydown',
    (event) => bench.keys.push({ pressed: event.timeStamp, waits: window.numeriad.waits(), drawn: null }),
    true,
  );
}

// The first line's time on a page of context, its CPU slowed `rate` times.
async function first_line(context, url, rate) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate });
  await page.addInitScript(watch);
  await page.goto(url);
  await page.waitForFunction(() => window.bench.first_text !== null && window.numeriad, null, { timeout: 30000 });
  const { first_text: time, terminal } = await page.evaluate(() => window.bench);
  return { page, time, terminal: terminal ?? time };
}

// The renderers of the browser started with this tag, their resident memory summed.
function renderer_memory(tag) {
  const procs = readdirSync('/proc').filter((p) => /^\d+$/.test(p));
  const info = new Map();
  for (const pid of procs) {
    try {
      const cmdline = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      const ppid = Number(readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ')[1]);
      info.set(Number(pid), { cmdline, ppid });
    } catch {
      // gone meanwhile
    }
  }
  const root = [...info].find(([, p]) => p.cmdline.includes(tag))?.[0];
  const under = (pid) => {
    for (let p = pid; p > 1; p = info.get(p)?.ppid ?? 0) if (p === root) return true;
    return false;
  };
  let total = 0;
  for (const [pid, p] of info) {
    if (!p.cmdline.includes('--type=renderer') || !under(pid)) continue;
    const rss = readFileSync(`/proc/${pid}/status`, 'utf8').match(/^VmRSS:\s+(\d+) kB/m);
    if (rss) total += Number(rss[1]) * 1024;
  }
  return total;
}

const tag = `--numeriad-bench=${process.pid}`;
const browser = await chromium.launch({ executablePath: chromium_path(), headless: true, args: ['--disable-dev-shm-usage', tag] });
const server = await serve_compressed();
const rows = [];
const row = (measure, value, goal = '') => {
  rows.push([measure, value, goal]);
  console.error(`${measure}: ${value}`);
};
try {
  const total = files.reduce((n, f) => n + f.bytes.length, 0);
  const total_gzip = files.reduce((n, f) => n + f.gzip.length, 0);
  for (const f of files) console.error(`  ${f.name.padEnd(24)} ${String(f.bytes.length).padStart(8)} B  gzip ${String(f.gzip.length).padStart(7)} B`);
  row('site weight (the page, without the packages)', `${kib(total)}, gzip ${kib(total_gzip)}`, 'under 600 KB gzipped');
  const wasm = files.find((f) => f.name === 'numeriad.wasm');
  row('of which numeriad.wasm', `${kib(wasm.bytes.length)}, gzip ${kib(wasm.gzip.length)}`);

  for (const rate of [1, 4, 6]) {
    const cold = [];
    const warm = [];
    const cold_terminal = [];
    const warm_terminal = [];
    for (let i = 0; i < runs; ++i) {
      const context = await browser.newContext({ viewport: { width: 412, height: 823 } }); // an empty cache
      const first = await first_line(context, server.url, rate);
      cold.push(first.time);
      cold_terminal.push(first.terminal);
      await first.page.evaluate(() => navigator.serviceWorker.ready);
      await first.page.close();
      const again = await first_line(context, server.url, rate); // the worker's cache and the compiled code
      warm.push(again.time);
      warm_terminal.push(again.terminal);
      await context.close();
    }
    row(`first line drawn at ${rate}x CPU: cold`, spread(cold), rate === 6 ? 'under 500 ms' : '');
    row(`first line drawn at ${rate}x CPU: warm`, spread(warm), rate === 6 ? 'under 400 ms' : '');
    row(`terminal up at ${rate}x CPU: cold, warm`, `${spread(cold_terminal)}; ${spread(warm_terminal)}`);
  }

  // Ten keys at pauses, each to its answer drawn.
  {
    const page = await open_game(browser, server.url);
    await page.evaluate(watch);
    const drawn = [];
    for (let k = 0; k < 10; ++k) {
      const { waits } = await look(page);
      await page.keyboard.press(k % 2 ? 'Enter' : 'k');
      await next_wait(page, waits);
      await page.waitForFunction(() => window.bench.keys.at(-1).drawn !== null);
    }
    for (const key of await page.evaluate(() => window.bench.keys)) drawn.push(key.drawn - key.pressed);
    row('key at a pause to its answer drawn', spread(drawn), 'one frame (16.7 ms)');
    await page.context().close();
  }

  // Games one after another in one page: the prologue, a quit, and Enter for the next game.
  {
    const page = await open_game(browser, server.url, { clock: null });
    const cdp = await page.context().newCDPSession(page);
    const measured = {};
    for (let game = 1; game <= games; ++game) {
      for (let i = 0; i < 15; ++i) await page.keyboard.press('Enter');
      await page.keyboard.type('0');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => window.numeriad.state() === 'ended');
      if (game === 10 || game % 100 === 0 || game === games) {
        await cdp.send('HeapProfiler.collectGarbage');
        await page.waitForTimeout(200);
        measured[game] = renderer_memory(tag);
      }
      if (game < games) {
        // The offer takes a fresh Enter once it has been shown a moment.
        await page.waitForFunction(() => !document.getElementById('new-game').hasAttribute('aria-disabled'));
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => window.numeriad.state() === 'pause');
      }
    }
    const points = Object.entries(measured).map(([game, bytes]) => `${game}: ${mib(bytes)}`).join(', ');
    row(`renderer memory after games (${points})`, `${mib(measured[games] - measured[10])} from game 10 to game ${games}`, 'within 20 MB');
    await page.context().close();
  }

  // Screenshots at the first fight, an answer half typed.
  for (const [name, options] of [
    ['desktop', { viewport: { width: 1280, height: 800 } }],
    ['phone', { viewport: { width: 390, height: 844 }, touch: true }],
  ]) {
    const page = await open_game(browser, server.url, options);
    const press = async (key) => {
      const { waits } = await look(page);
      await page.keyboard.press(key);
      await next_wait(page, waits);
    };
    for (let i = 0; i < 15; ++i) await press('Enter');
    await page.keyboard.type('1');
    await press('Enter');
    while ((await look(page)).state === 'pause') await press('Enter');
    await page.keyboard.type('9');
    await page.waitForTimeout(300);
    await page.screenshot({ path: join(shots, `screenshot-${name}.png`) });
    await page.context().close();
  }

  // Lighthouse's mobile run (its simulated slow 4G and 4x CPU), with Debian's chromium: the median of three
  // runs by performance, since one run's score moves by a few points.
  if (lighthouse && existsSync(lighthouse)) {
    const out = mkdtempSync(join(tmpdir(), 'numeriad-lighthouse-'));
    try {
      const reports = [];
      for (let i = 0; i < 3; ++i) {
        const path = join(out, `report-${i}.json`);
        // Run beside this process, whose server gives Lighthouse the page: a synchronous run would stall it.
        await promisify(execFile)(
          lighthouse,
          [server.url, '--quiet', '--output=json', `--output-path=${path}`,
            '--only-categories=performance,accessibility,best-practices,seo',
            '--chrome-flags=--headless=new --no-sandbox --disable-dev-shm-usage'],
          { env: { ...process.env, CHROME_PATH: chromium_path() } },
        );
        reports.push(JSON.parse(readFileSync(path, 'utf8')));
      }
      const score = (report, id) => Math.round(report.categories[id].score * 100);
      const performances = reports.map((report) => score(report, 'performance'));
      const report = reports.sort((a, b) => score(a, 'performance') - score(b, 'performance'))[1];
      const audit = (id) => report.audits[id].displayValue;
      row('Lighthouse 12 mobile: performance, accessibility, best practices, SEO',
        `${score(report, 'performance')}, ${score(report, 'accessibility')}, ${score(report, 'best-practices')}, ${score(report, 'seo')} (performance in the three runs: ${performances.join(', ')})`,
        '100, 100, 100, 100');
      row('Lighthouse: first contentful paint, largest contentful paint, total blocking time, layout shift',
        `${audit('first-contentful-paint')}, ${audit('largest-contentful-paint')} (${Math.round(report.audits['largest-contentful-paint'].numericValue)} ms), ${audit('total-blocking-time')}, ${audit('cumulative-layout-shift')}`,
        'LCP under 1.5 s');
    } finally {
      rmSync(out, { recursive: true, force: true });
    }
  } else {
    row('Lighthouse', 'not run (NUMERIAD_LIGHTHOUSE names no lighthouse)');
  }
} finally {
  await browser.close();
  await server.close();
}

const cpu = readFileSync('/proc/cpuinfo', 'utf8').match(/^model name\s*:\s*(.*)$/m)?.[1] ?? 'an unknown CPU';
console.log(`\nThe page in headless Chromium on ${cpu}; medians of ${runs} runs (least to most), viewport 412x823:\n`);
console.log('| measure | value | goal |');
console.log('|---|---|---|');
for (const [measure, value, goal] of rows) console.log(`| ${measure} | ${value} | ${goal} |`);
