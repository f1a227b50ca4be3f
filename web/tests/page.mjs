// What the page's own suites share: the devices it is played on, reaching a given point of a game, the
// terminal's rows as drawn, touch and key events sent through the DevTools protocol as a phone and a
// keyboard send them, axe-core's WCAG 2.2 AA rules, and a site with packages to download.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after } from 'node:test';
import { fileURLToPath } from 'node:url';
import { last_line, look, native_wait, next_wait, site } from './harness.mjs';
import { keyboard, play, solve } from './player.mjs';

// The devices players play on, phones both ways up: [name, open_game's options, whether the story's longest
// line fits on one row at 16 px or more].
export const devices = [
  ['iPhone SE', { viewport: { width: 375, height: 667 }, touch: true }, false],
  ['iPhone SE held sideways', { viewport: { width: 667, height: 375 }, touch: true }, false],
  ['Pixel 7', { viewport: { width: 412, height: 915 }, touch: true }, false],
  ['Pixel 7 held sideways', { viewport: { width: 915, height: 412 }, touch: true }, true],
  ['iPad', { viewport: { width: 768, height: 1024 }, touch: true }, true],
  ['iPad held sideways', { viewport: { width: 1024, height: 768 }, touch: true }, true],
  ['a desktop', { viewport: { width: 1280, height: 800 }, touch: false }, true],
];

// The terminal's font size in CSS px, and its columns (its width over its caret's, one cell) and rows.
export const terminal_size = (page) =>
  page.evaluate(() => {
    const rows = document.querySelector('.xterm-rows');
    const cell = document.querySelector('.xterm-rows .xterm-cursor').getBoundingClientRect().width;
    const width = document.querySelector('.xterm-screen').getBoundingClientRect().width;
    return { font: parseFloat(getComputedStyle(rows).fontSize), cols: Math.round(width / cell), rows: rows.childElementCount };
  });

// axe-core with the rules of WCAG 2.0 to 2.2, levels A and AA, and its best practices: what it finds, and
// what it leaves to review, as "rule: targets".
const axe_path = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
// An open dialog whose content scrolls is looked at scrolled to its top and to its end: what its edge cuts
// in one place axe cannot judge there (it leaves it to review), so it is left to review only when the other
// place cannot judge it either.
export async function run_axe(page) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({ path: axe_path });
  const rules = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];
  const nodes = (results) => results.flatMap((v) => v.nodes.map((n) => `${v.id}: ${n.target.join(' ')}`));
  const scroll_dialog = (to_end) =>
    page.evaluate((to_end) => {
      const dialog = document.querySelector('dialog[open]');
      const scrolled = dialog ? [dialog, ...dialog.querySelectorAll('*')].filter((e) => e.scrollHeight > e.clientHeight + 1) : [];
      for (const e of scrolled) e.scrollTop = to_end ? e.scrollHeight : 0;
      return scrolled.length > 0;
    }, to_end);
  const run = async () => {
    const { violations, incomplete } = await page.evaluate((values) => axe.run(document, { runOnly: { type: 'tag', values } }), rules);
    return { violations: nodes(violations), review: nodes(incomplete) };
  };
  const found = await run();
  if (await scroll_dialog(true)) {
    const at_end = await run();
    await scroll_dialog(false);
    found.violations = [...new Set([...found.violations, ...at_end.violations])];
    found.review = found.review.filter((node) => at_end.review.includes(node));
  }
  const told = (list) => {
    const by_rule = new Map();
    for (const node of list) {
      const [rule, target] = node.split(/: (.*)/s);
      by_rule.set(rule, [...(by_rule.get(rule) ?? []), target]);
    }
    return [...by_rule].map(([rule, targets]) => `${rule}: ${targets.join(', ')}`);
  };
  return { violations: told(found.violations), review: told(found.review) };
}

// A copy of the site with packages beside it and its download section filled, as `make site` makes it;
// removed after the suite.
// The release's version (VERSION), which the download section names.
export const version = readFileSync(new URL('../../VERSION', import.meta.url), 'utf8').trim();

// A copy of the site with a release's files to download (empty ones, of the release's names), listed by
// site.mjs as `make site` lists them: four packages and SHA256SUMS.
export function site_with_downloads() {
  const dir = mkdtempSync(join(tmpdir(), 'numeriad-site-'));
  after(() => rmSync(dir, { recursive: true, force: true }));
  cpSync(site, dir, { recursive: true });
  const files = {
    [`numeriad_${version}_amd64.deb`]: 300 << 10,
    [`numeriad-${version}-windows.msi`]: 400 << 10,
    [`numeriad-${version}-windows.zip`]: 200 << 10,
    [`numeriad-${version}.tar.gz`]: 500 << 10,
  };
  let sums = '';
  for (const [name, size] of Object.entries(files)) {
    const bytes = Buffer.alloc(size);
    writeFileSync(join(dir, name), bytes);
    sums += `${createHash('sha256').update(bytes).digest('hex')}  ${name}\n`;
  }
  writeFileSync(join(dir, 'SHA256SUMS'), sums);
  execFileSync(process.execPath, [fileURLToPath(new URL('../site.mjs', import.meta.url)), 'downloads', dir], { stdio: 'inherit' });
  return dir;
}

// Presses Enter at each pause until the game asks (the first ask is the start prompt).
export async function to_ask(page) {
  for (let step = 0; step < 100; ++step) {
    const { state, waits } = await look(page);
    if (state === 'ask') return;
    await page.keyboard.press('Enter');
    await next_wait(page, waits);
  }
  throw new Error('no ask within 100 pauses');
}

// Plays the route with the keyboard until `reached` holds at a wait, given { state, transcript, typed } there
// (typed: what the native game is given for the same keys and lines so far); that typed.
export async function play_until(page, route, reached) {
  const stop = new Error('reached');
  let typed = '';
  const check = async (page) => {
    if (await reached({ ...(await look(page)), typed })) throw stop;
  };
  const input = {
    async pause(page) {
      await check(page);
      return (typed += await keyboard.pause(page)).slice(-1);
    },
    async line(page, line) {
      await check(page);
      const given = await keyboard.line(page, line);
      typed += given;
      return given;
    },
  };
  try {
    await play(page, route, input);
  } catch (error) {
    if (error !== stop) throw error;
    return typed;
  }
  throw new Error('the game ended before the point sought');
}

// For play_until: a pause after which, natively, the game asks a sum; the first fight's is the first.
export const before_a_sum = ({ state, typed }) => state === 'pause' && solve(last_line(native_wait(typed + '\n'))) !== null;

// The terminal as drawn: its rows' text, top to bottom, and where they are on the page.
export const drawn = (page) =>
  page.evaluate(async () => {
    await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    const rows = [...document.querySelectorAll('.xterm-rows > div')];
    const box = (element) => {
      const b = element.getBoundingClientRect();
      return { top: b.top, bottom: b.bottom, left: b.left, right: b.right };
    };
    return { rows: rows.map((row) => row.textContent.trimEnd()), boxes: rows.map(box), screen: box(document.querySelector('.xterm-screen')) };
  });

// A one-finger drag on the terminal from (x, y) by dy pixels in `steps` moves `ms` apart, through CDP touch
// events; it lifts the finger at the end.
export async function drag(page, { x, y, dy, steps = 10, ms = 16 }) {
  const cdp = await page.context().newCDPSession(page);
  const point = (at) => [{ x, y: at, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(y) });
  for (let i = 1; i <= steps; ++i) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(y + (dy * i) / steps) });
    await page.waitForTimeout(ms);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// A key held down: its first keydown, then `repeats` auto-repeated keydowns, then keyup.
export async function hold(page, { key, code, text = '', repeats, ms = 30, before_up = async () => {} }) {
  const cdp = await page.context().newCDPSession(page);
  const vk = { Enter: 13, k: 75, '5': 53 }[key];
  const down = (autoRepeat) =>
    cdp.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', key, code, text, unmodifiedText: text, windowsVirtualKeyCode: vk, autoRepeat });
  await down(false);
  for (let i = 0; i < repeats; ++i) {
    await page.waitForTimeout(ms);
    await down(true);
  }
  await before_up();
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code, windowsVirtualKeyCode: vk });
  await cdp.detach();
}
