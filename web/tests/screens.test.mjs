// The page at every screen from 320x480 to 2560x1440, portrait and landscape, with and without touch: the
// question and the lines before it on screen, enough rows, the font following the window on every resize
// and rotation, a centred column on a wide screen, and the player's own font size, remembered.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { game_pages, native_wait } from './harness.mjs';
import { drawn, to_ask } from './page.mjs';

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
    const again = await page.context().newPage();
    await again.goto(page.url());
    await again.waitForFunction(() => window.numeriad?.state() === 'pause');
    assert.equal(await again.evaluate(() => parseFloat(getComputedStyle(document.querySelector('.xterm-rows')).fontSize)), larger);
    for (let i = 0; i < 12; ++i) if (await again.isEnabled('#smaller')) await again.click('#smaller');
    assert.equal(await again.isDisabled('#smaller'), true, 'the smallest step is the last');
    assert.ok((await again.evaluate(() => parseFloat(getComputedStyle(document.querySelector('.xterm-rows')).fontSize))) < font);
    await page.context().close();
  });
});
