// Touch on the terminal of a phone: a drag scrolls the story back through xterm's public API and a fling
// keeps going a little, a drag is never a tap or a key, new output and "back to the end" return to the
// end, and a long press selects a line to copy; both controls 48 px a side.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { game_pages, last_line, look, next_wait } from './harness.mjs';
import { routes } from './player.mjs';
import { before_a_sum, drag, drawn, play_until } from './page.mjs';

const phone = { viewport: { width: 390, height: 844 }, touch: true };

// The rows drawn, as one text: it changes whenever the view moves.
const view = async (page) => (await drawn(page)).rows.join('\n');

// A control shown is a target of at least 48x48 CSS px.
async function at_least_48(page, selector) {
  const { width, height } = await page.locator(selector).boundingBox();
  assert.ok(width >= 48 && height >= 48, `${selector}: ${width}x${height}`);
}

// A point in the middle of the terminal's screen.
async function middle(page) {
  const { screen } = await drawn(page);
  return { x: Math.round((screen.left + screen.right) / 2), y: Math.round((screen.top + screen.bottom) / 2) };
}

// A phone page at the first fight's pause before its sum, with more story than the screen holds.
async function at_first_fight(open_page) {
  const page = await open_page(phone);
  await play_until(page, routes.mercy, before_a_sum);
  assert.equal((await look(page)).state, 'pause');
  return page;
}

describe('touch scrollback on a phone', () => {
  const open_page = game_pages();

  it('scrolls back with a drag and forth again, never taking a drag for a key, and goes back to the end', async () => {
    const page = await at_first_fight(open_page);
    const { waits } = await look(page);
    const end = await view(page);
    assert.equal(await page.isVisible('#to-end'), false);
    const { x, y } = await middle(page);

    await drag(page, { x, y: y - 150, dy: 300, steps: 30, ms: 50 }); // slowly, so no fling
    const back = await view(page);
    assert.notEqual(back, end, 'the view moved back');
    assert.equal(await page.isVisible('#to-end'), true);
    await at_least_48(page, '#to-end');
    await drag(page, { x, y: y + 100, dy: -100, steps: 10, ms: 50 });
    const forth = await view(page);
    assert.notEqual(forth, back, 'and forth');
    assert.notEqual(forth, end, 'not yet to the end');
    assert.equal((await look(page)).waits, waits, 'no drag is a key');
    assert.equal((await look(page)).state, 'pause');

    await page.tap('#to-end');
    assert.equal(await view(page), end);
    assert.equal(await page.isVisible('#to-end'), false);
    assert.equal((await look(page)).waits, waits, 'nor is the button');
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  it('keeps a fling going for a moment after the finger lifts, then stops', async () => {
    const page = await at_first_fight(open_page);
    const { x, y } = await middle(page);
    await drag(page, { x, y: y - 200, dy: 450, steps: 6, ms: 16 }); // back towards the top of the story
    await page.waitForTimeout(1500);
    await drag(page, { x, y: y + 100, dy: -150, steps: 4, ms: 8 }); // a flick towards the end
    const lifted = await view(page);
    await page.waitForTimeout(250);
    const later = await view(page);
    assert.notEqual(later, lifted, 'still moving after the finger lifted');
    await page.waitForTimeout(1500);
    const stopped = await view(page);
    await page.waitForTimeout(300);
    assert.equal(await view(page), stopped, 'and then still');
    await page.context().close();
  });

  it('takes a tap at a pause as a key, and new output brings the view back to the end', async () => {
    const page = await at_first_fight(open_page);
    const { x, y } = await middle(page);
    await drag(page, { x, y: y - 150, dy: 300, steps: 30, ms: 50 });
    assert.equal(await page.isVisible('#to-end'), true);
    const { waits } = await look(page);
    await page.touchscreen.tap(x, y);
    await next_wait(page, waits);
    const { rows } = await drawn(page);
    assert.match(rows.filter((row) => row !== '').pop(), /= (\?!)+$/, 'the sum is on screen');
    assert.equal(await page.isVisible('#to-end'), false);
    await page.context().close();
  });

  it('selects the line under a long press, for the copy button', async () => {
    const page = await at_first_fight(open_page);
    const { rows, boxes } = await drawn(page);
    const line = last_line((await look(page)).transcript);
    const at = rows.findLastIndex((row) => row === line);
    const cdp = await page.context().newCDPSession(page);
    const point = [{ x: boxes[at].left + 20, y: (boxes[at].top + boxes[at].bottom) / 2, id: 1 }];
    const { waits } = await look(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
    await page.waitForTimeout(800);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    assert.equal(await page.isVisible('#copy'), true);
    await at_least_48(page, '#copy');
    assert.equal((await look(page)).waits, waits, 'a long press is no key');
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    await page.tap('#copy');
    assert.equal((await page.evaluate(() => navigator.clipboard.readText())).trim(), rows[at]);
    assert.equal(await page.isVisible('#copy'), false);
    await page.context().close();
  });
});
