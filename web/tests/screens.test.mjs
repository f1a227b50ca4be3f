// The page at every screen from 320x480 to 2560x1440, portrait and landscape, with and without touch: the
// question and the lines before it on screen, enough rows, the font following the window on every resize
// and rotation, a centred column on a wide screen, and the player's own font size, remembered. On the
// devices players use: a one-row bar once the help has folded, text of at least 16 px and the story's
// longest line whole where it fits, controls of 48 px, the pad's keys filling their column held sideways,
// a caret where the answer goes, Korean broken between words, a status line that grows without moving the
// game, and a layout that a keyboard or a browser's bar does not turn.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, it } from 'node:test';
import { game_pages, look, native_wait, next_wait, site } from './harness.mjs';
import { devices, drawn, site_with_downloads, terminal_size, to_ask } from './page.mjs';

// The columns of the story's longest line (77), after the echo of the key that ended the pause before it.
const longest_line = 78;

// The start prompt, and the line the game shows before it.
const [before_question, question] = native_wait('\n'.repeat(15)).replace(/\n+$/, '').split('\n').slice(-2);

// [width, height, touch, the fewest rows]; each size also turned the other way.
const screens = [
  [320, 480, true, 8],
  [390, 844, true, 20],
  [844, 340, true, 8],
  [844, 390, true, 8],
  [768, 1024, true, 20],
  [1280, 800, false, 20],
  [1920, 1080, false, 20],
  [2560, 1440, false, 20],
];

// The rows drawn, and whether the question and the line before it are on screen and uncovered.
async function question_on_screen(page) {
  const { rows, boxes } = await drawn(page);
  const at = rows.lastIndexOf(question);
  assert.ok(at > 0, `the question is drawn: ${JSON.stringify(rows.slice(-4))}`);
  assert.equal(rows[at - 1], before_question);
  for (const box of [boxes[at - 1], boxes[at]]) {
    const seen = await page.evaluate(({ x, y }) => {
      const hit = document.elementFromPoint(x, y);
      return Boolean(hit && hit.closest('.xterm')) && y < window.innerHeight && x < window.innerWidth;
    }, { x: box.left + 4, y: (box.top + box.bottom) / 2 });
    assert.ok(seen, `row at ${JSON.stringify(box)} is on screen and not covered`);
  }
  return rows.length;
}

describe('the page on every screen', () => {
  const open_page = game_pages();

  for (const [w, h, touch, fewest] of screens) {
    for (const [width, height] of [[w, h], [h, w]]) {
      it(`${width}x${height}${touch ? ' touch' : ''}: the question is on screen with at least ${fewest} rows`, async (t) => {
        const page = await open_page({ viewport: { width, height }, touch });
        await to_ask(page);
        const rows = await question_on_screen(page);
        t.diagnostic(`${width}x${height}: ${rows} rows`);
        assert.ok(rows >= fewest, `${rows} rows`);
        assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), width, 'no sideways scrolling');
        assert.equal(await page.evaluate(() => document.documentElement.scrollHeight), height, 'no page scrolling');
        assert.deepEqual(page.errors, []);
        await page.context().close();
      });
    }
  }

  it('follows a rotation and a resize with its font, keeping the question on screen', async () => {
    const page = await open_page({ viewport: { width: 390, height: 844 }, touch: true });
    await to_ask(page);
    const font = () => page.evaluate(() => parseFloat(getComputedStyle(document.querySelector('.xterm-rows')).fontSize));
    const upright = await question_on_screen(page);
    for (const [width, height] of [[844, 390], [844, 340], [390, 844]]) {
      await page.setViewportSize({ width, height });
      await page.waitForTimeout(150);
      assert.ok((await question_on_screen(page)) >= 8, `${width}x${height}`);
    }
    assert.equal(await question_on_screen(page), upright);
    await page.setViewportSize({ width: 1920, height: 1080 });
    await page.waitForFunction(() => parseFloat(getComputedStyle(document.querySelector('.xterm-rows')).fontSize) >= 20);
    await question_on_screen(page);
    // A small window takes the font down to a touch screen's least, and no further.
    await page.setViewportSize({ width: 700, height: 450 });
    await page.waitForFunction(() => parseFloat(getComputedStyle(document.querySelector('.xterm-rows')).fontSize) <= 16);
    assert.equal(await font(), 16);
    await page.context().close();
  });

  it('reads as a centred column of a comfortable size on a wide screen', async () => {
    const page = await open_page({ viewport: { width: 2560, height: 1440 } });
    await to_ask(page);
    const { screen } = await drawn(page);
    const size = await page.evaluate(() => parseFloat(getComputedStyle(document.querySelector('.xterm-rows')).fontSize));
    assert.ok(size >= 24, `${size}px`);
    assert.ok(screen.right - screen.left >= 2560 * 0.4, JSON.stringify(screen));
    assert.ok(Math.abs(screen.left - (2560 - screen.right)) < 80, `centred: ${JSON.stringify(screen)}`);
    await page.context().close();
  });

  it('makes the font smaller and larger at the player’s word, and remembers it on the next visit', async () => {
    const page = await open_page();
    const size = () => page.evaluate(() => parseFloat(getComputedStyle(document.querySelector('.xterm-rows')).fontSize));
    const rows = () => page.evaluate(() => document.querySelector('.xterm-rows').childElementCount);
    const [font, count] = [await size(), await rows()];
    await page.click('#larger');
    await page.click('#larger');
    assert.ok((await size()) > font);
    assert.ok((await rows()) < count);
    const larger = await size();
    const context = page.context();
    const url = page.url();
    await page.close(); // the next visit: one tab has the game at a time
    const again = await context.newPage();
    await again.goto(url);
    await again.waitForFunction(() => window.numeriad?.state() === 'pause');
    assert.equal(await again.evaluate(() => parseFloat(getComputedStyle(document.querySelector('.xterm-rows')).fontSize)), larger);
    for (let i = 0; i < 12; ++i) if (await again.isEnabled('#smaller')) await again.click('#smaller');
    assert.equal(await again.isDisabled('#smaller'), true, 'the smallest step is the last');
    assert.ok((await again.evaluate(() => parseFloat(getComputedStyle(document.querySelector('.xterm-rows')).fontSize))) < font);
    await context.close();
  });

  it('on a phone, makes the font as small and as large as players like it', async () => {
    const page = await open_page(devices[0][1]);
    const font = async () => (await terminal_size(page)).font;
    for (let i = 0; i < 12 && (await page.isEnabled('#smaller')); ++i) await page.click('#smaller');
    const smallest = await font();
    for (let i = 0; i < 12 && (await page.isEnabled('#larger')); ++i) await page.click('#larger');
    const largest = await font();
    assert.ok(smallest <= 11, `smallest ${smallest}px`);
    assert.ok(largest >= 28, `largest ${largest}px`);
    await page.context().close();
  });
});

// Boxes of the page's elements, by selector, for those shown.
const boxes = (page, selector) =>
  page.evaluate((selector) => {
    return [...document.querySelectorAll(selector)]
      .filter((element) => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden')
      .map((element) => {
        const b = element.getBoundingClientRect();
        return { name: element.id || element.textContent.trim(), top: b.top, bottom: b.bottom, left: b.left, right: b.right, width: b.width, height: b.height };
      });
  }, selector);
const box = async (page, selector) => (await boxes(page, selector))[0];

// Every text of the page outside the terminal with Hangul in it: how it may break, and the words (runs of
// Hangul between spaces) that a line break splits.
const korean_breaks = (page) =>
  page.evaluate(() => {
    const found = { rules: new Set(), split: [] };
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const element = node.parentElement;
      if (!/[가-힣]/.test(node.data) || element.closest('.xterm, #early, .screen-reader, [hidden], noscript')) continue;
      found.rules.add(getComputedStyle(element).wordBreak);
      if (element.getClientRects().length === 0) continue;
      for (const word of node.data.matchAll(/[^\s]*[가-힣][^\s]*/g)) {
        const range = document.createRange();
        range.setStart(node, word.index);
        range.setEnd(node, word.index + word[0].length);
        const lines = new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top)));
        if (lines.size > 1) found.split.push(word[0]);
      }
    }
    return { rules: [...found.rules], split: found.split };
  });

// The texts the status line may say (web/app.js: what it says, and the note of a journal it cannot resume).
const status_texts = [...readFileSync(join(site, 'app.js'), 'utf8').matchAll(/(?:say\(|note = )'([^'\n]*[가-힣][^'\n]*)'/g)].map((m) => m[1]);

describe('the page on the devices players use', () => {
  const open_page = game_pages(site_with_downloads()); // the help with its 내려받기 control, as published

  for (const [name, options, whole_line] of devices) {
    const { width, height } = options.viewport;
    const sideways = width > height;
    it(`${name} (${width}x${height}): the help, then a one-row bar; text of 16 px or more; controls of 48 px; the caret`, async () => {
      const page = await open_page(options);

      // A first visit shows the help, its Korean broken between words only.
      assert.equal(await page.getAttribute('#help-toggle', 'aria-expanded'), 'true');
      assert.equal((await boxes(page, '#help > p')).length, 1, 'the help for this screen');
      const breaks = await korean_breaks(page);
      assert.deepEqual(breaks.rules, ['keep-all']);
      assert.deepEqual(breaks.split, [], 'no word split across lines');

      // The first key folds it; the bar is then one row of the title, the cue, 가−/가+, 새 게임 and 도움말.
      const { waits } = await look(page);
      if (options.touch) await page.tap('#pad-next');
      else await page.keyboard.press('Enter');
      await next_wait(page, waits);
      assert.equal(await page.getAttribute('#help-toggle', 'aria-expanded'), 'false');
      assert.deepEqual(await boxes(page, '#help > p, #downloads-open'), []);
      const bar = await boxes(page, 'h1, #cue, #smaller, #larger, #restart, #help-toggle');
      assert.equal(bar.length, 6, JSON.stringify(bar));
      const row = { top: Math.max(...bar.map((b) => b.top)), bottom: Math.min(...bar.map((b) => b.bottom)) };
      assert.ok(row.top < row.bottom, `one row: ${JSON.stringify(bar)}`);
      const header = await box(page, 'header');
      assert.ok(header.height <= 60, `the header is ${header.height}px of ${height}`);

      // The game's text: 16 px or more, and the longest line whole unless that would take it under 16 px.
      const size = await terminal_size(page);
      assert.ok(size.font >= 16, `${size.font}px`);
      assert.ok(size.cols >= longest_line || size.font === 16, `${size.cols} columns at ${size.font}px`);
      if (whole_line) assert.ok(size.cols >= longest_line, `${size.cols} columns at ${size.font}px`);

      // Every control 48 px a side; the bar's 44 px wide where a small phone has no room for more.
      for (const control of await boxes(page, 'button')) {
        const least = width <= 400 && bar.some((b) => b.name === control.name) ? 44 : 48;
        assert.ok(control.height >= 48 && control.width >= least, `${control.name}: ${control.width}x${control.height}`);
      }

      // The pad: below the story, or held sideways beside it, its keys filling the column top to bottom.
      if (options.touch) {
        const [terminal, pad, keys] = [await box(page, '#terminal'), await box(page, '#pad'), await boxes(page, '#pad button')];
        assert.equal(keys.length, 14);
        if (sideways) {
          assert.ok(pad.left >= terminal.right && Math.abs(pad.bottom - height) <= 1 && pad.top <= header.bottom + 1, JSON.stringify(pad));
          const filled = Math.max(...keys.map((k) => k.bottom)) - Math.min(...keys.map((k) => k.top));
          assert.ok(filled >= pad.height - 16, `keys fill ${filled}px of the pad's ${pad.height}px`);
        } else {
          assert.ok(pad.top >= terminal.bottom && Math.abs(pad.bottom - height) <= 1, JSON.stringify(pad));
        }
      }

      // At the question a caret stands where the answer goes, drawn solid on a touch screen, and the
      // answer's first digit takes its place.
      await to_ask(page);
      const caret = () =>
        page.evaluate(() => {
          const cursor = document.querySelector('.xterm-rows .xterm-cursor');
          if (!cursor) return null;
          const rows = [...document.querySelectorAll('.xterm-rows > div')];
          const b = cursor.getBoundingClientRect();
          return { row: rows.indexOf(cursor.parentElement), left: b.left, width: b.width, height: b.height, classes: [...cursor.classList], colour: getComputedStyle(cursor).backgroundColor };
        });
      const before = await caret();
      assert.ok(before, 'a caret is drawn');
      assert.ok(before.classes.includes('xterm-cursor-block') && before.width >= 7 && before.height >= 14, JSON.stringify(before));
      if (options.touch) assert.equal(before.colour, 'rgb(240, 198, 116)', 'solid, in gold');
      if (options.touch) await page.tap('#pad button[data-key="7"]');
      else await page.keyboard.type('7');
      await page.waitForFunction((left) => document.querySelector('.xterm-rows .xterm-cursor')?.getBoundingClientRect().left > left, before.left);
      const after = await caret();
      const { rows } = await drawn(page);
      assert.equal(after.row, before.row);
      assert.ok(Math.abs(after.left - before.left - before.width) <= 1, `the caret moved one cell: ${before.left} to ${after.left}`);
      assert.ok(rows[before.row].endsWith('7'), rows[before.row]);
      assert.deepEqual(page.errors, []);
      await page.context().close();
    });

    it(`${name}: keeps its layout and font when a keyboard or a browser's bar takes most of the height`, async () => {
      const page = await open_page(options);
      const layout = async () => ({
        orientation: await page.evaluate(() => document.documentElement.dataset.orientation),
        size: await terminal_size(page),
        pad_beside: options.touch ? (await box(page, '#pad')).left > 0 : null,
      });
      const held = await layout();
      assert.equal(held.orientation, sideways ? 'landscape' : 'portrait');
      for (const shorter of [Math.round(height * 0.45), Math.round(height * 0.7)]) {
        await page.setViewportSize({ width, height: shorter });
        await page.waitForTimeout(150);
        const now = await layout();
        assert.deepEqual({ ...now, size: { ...now.size, rows: 0 } }, { ...held, size: { ...held.size, rows: 0 } }, `at ${width}x${shorter}`);
        assert.ok(now.size.rows < held.size.rows);
      }
      await page.setViewportSize({ width, height });
      await page.waitForTimeout(150);
      assert.deepEqual(await layout(), held);
      // Turned, it follows.
      await page.setViewportSize({ width: height, height: width });
      await page.waitForTimeout(150);
      assert.equal((await layout()).orientation, sideways ? 'portrait' : 'landscape');
      await page.context().close();
    });
  }

  for (const [name, options] of devices.filter(([, o]) => o.viewport.width <= 412)) {
    it(`${name}: keeps room for two lines of status, so no message moves the game, and nothing shifts as it loads`, async () => {
      // The first tab, closed, leaves the game to the second: one game across a site's tabs.
      const first = await open_page(options);
      const context = first.context();
      const url = first.url();
      await first.close();
      const page = await context.newPage();
      await page.addInitScript(() => {
        window.shifts = [];
        new PerformanceObserver((list) => window.shifts.push(...list.getEntries().map((e) => e.value))).observe({ type: 'layout-shift', buffered: true });
      });
      await page.goto(url);
      await page.waitForFunction(() => window.numeriad?.state() === 'pause');
      await page.evaluate(() => new Promise((done) => setTimeout(done, 500)));
      // No shift a player could see: trixie's Chromium measures a sub-pixel one (0.0003) as the terminal's font
      // settles; the status line growing to two lines was 0.022.
      const shifts = await page.evaluate(() => window.shifts);
      assert.ok(shifts.reduce((sum, shift) => sum + shift, 0) < 0.001, `layout shifts ${JSON.stringify(shifts)}`);
      assert.ok(status_texts.length >= 3, JSON.stringify(status_texts));
      const terminal = await box(page, '#terminal');
      for (const text of status_texts) {
        await page.evaluate((text) => (document.getElementById('app-status').textContent = text), text);
        assert.deepEqual(await box(page, '#terminal'), terminal, text);
      }
      await context.close();
    });
  }
});

