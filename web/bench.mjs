// Figures of the page (not a test): the site's weight, the time from navigation to the first line of
// text, the time the game takes to answer a key at a pause, and screenshots at a desktop and a phone size.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, look, next_wait, open_game, serve, site } from './tests/harness.mjs';

const runs = Number(process.env.NUMERIAD_RUNS ?? 15);
const shots = resolve(process.env.NUMERIAD_SHOTS ?? 'build-web');

const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
const ms = (n) => `${n.toFixed(1)} ms`;
function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return `median ${ms(at(0.5))}, p90 ${ms(at(0.9))}, max ${ms(sorted[sorted.length - 1])} (${values.length} runs)`;
}

// Watches the page from outside the game: when the terminal first draws text, and for each key pressed
// at a pause, when the game's answer has reached the page and when the terminal has drawn it.
function watch() {
  const bench = (window.bench = { first_text: null, keys: [], frame: 0 });
  requestAnimationFrame(function tick() {
    bench.frame += 1;
    requestAnimationFrame(tick);
  });
  new MutationObserver((records) => {
    const now = performance.now();
    const rows = document.querySelector('.xterm-rows');
    if (!rows || !records.some((record) => rows.contains(record.target))) return;
    if (bench.first_text === null && rows.textContent.trim() !== '') bench.first_text = now;
    const key = bench.keys[bench.keys.length - 1];
    if (key && key.drawn === null && window.numeriad.waits() > key.waits) {
      key.drawn = now;
      key.frames = bench.frame - key.frame; // 1: drawn in the first frame after the key (this tick runs first)
    }
  }).observe(document, { subtree: true, childList: true, characterData: true });
  document.addEventListener(
    'keydown',
    (event) => {
      bench.keys.push({ pressed: event.timeStamp, frame: bench.frame, waits: window.numeriad.waits(), answered: null, drawn: null });
    },
    true,
  );
  // The game's output reaches the page's story log as it is written, before the game waits again.
  const answered = () => {
    const key = bench.keys[bench.keys.length - 1];
    if (key && key.answered === null && window.numeriad.waits() > key.waits) key.answered = performance.now();
  };
  document.addEventListener('DOMContentLoaded', () => {
    new MutationObserver(answered).observe(document.querySelector('[role="log"]'), { childList: true });
  });
}

// Every file of the site, and gzip.
let total = 0;
let total_gzip = 0;
console.log(`site ${site}:`);
for (const name of readdirSync(site, { recursive: true }).sort()) {
  if (!statSync(join(site, name)).isFile()) continue;
  const bytes = readFileSync(join(site, name));
  const gzip = gzipSync(bytes, { level: 9 }).length;
  total += bytes.length;
  total_gzip += gzip;
  console.log(`  ${name.padEnd(22)} ${String(bytes.length).padStart(8)} B  gzip ${String(gzip).padStart(7)} B`);
}
console.log(`  ${'total'.padEnd(22)} ${String(total).padStart(8)} B  gzip ${String(total_gzip).padStart(7)} B  (${kib(total)}, gzip ${kib(total_gzip)}; goal under 600 KB)`);

const server = await serve();
const browser = await launch();
try {
  const first = [];
  const answered = [];
  const drawn = [];
  const frames = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } }); // a cold cache each time
    const page = await context.newPage();
    await page.addInitScript(watch);
    await page.goto(server.url);
    await next_wait(page, 0);
    await page.waitForFunction(() => window.bench.first_text !== null);
    first.push(await page.evaluate(() => window.bench.first_text));
    for (let k = 0; k < 10; ++k) {
      const { waits } = await look(page);
      await page.keyboard.press(k % 2 ? 'Enter' : 'k');
      await next_wait(page, waits);
      await page.waitForFunction(() => window.bench.keys.at(-1).drawn !== null);
    }
    for (const key of await page.evaluate(() => window.bench.keys)) {
      answered.push(key.answered - key.pressed);
      drawn.push(key.drawn - key.pressed);
      frames.push(key.frames);
    }
    await context.close();
  }
  console.log(`navigation to the first line drawn: ${summary(first)}; goal under 300 ms`);
  console.log(`key at a pause to the game's answer on the page: ${summary(answered)}`);
  console.log(`key at a pause to its answer drawn: ${summary(drawn)}; goal one frame (16.7 ms)`);
  const first_frame = frames.filter((n) => n <= 1).length;
  console.log(`answers drawn in the first frame after their key: ${first_frame} of ${frames.length}`);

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
    const path = join(shots, `screenshot-${name}.png`);
    await page.screenshot({ path });
    console.log(`screenshot: ${path}`);
    await page.context().close();
  }
} finally {
  await browser.close();
  await server.close();
}
