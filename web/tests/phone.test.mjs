// The page on a phone: a 390x844 touch screen with no keyboard, played with the on-screen pad and taps.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { game_pages, look, native, next_wait } from './harness.mjs';
import { pad, play, routes, solve } from './player.mjs';

const phone = { viewport: { width: 390, height: 844 }, touch: true };

// The number of the problem line the transcript ends with.
const problem = (transcript) => solve(transcript.replace(/\n+$/, '').split('\n').pop());

describe('the page on a phone', () => {
  const open_page = game_pages();

  it('fits the screen, and the pad plays the prologue and answers a problem', async () => {
    const page = await open_page(phone);
    assert.equal(await page.isVisible('#pad'), true);
    const box = (selector) => page.locator(selector).boundingBox();
    for (const selector of ['#terminal', '#pad', '#pad-next']) {
      const b = await box(selector);
      assert.ok(b.x >= 0 && b.y >= 0 && b.x + b.width <= 390 && b.y + b.height <= 844, `${selector} on screen`);
    }
    assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), 390);
    assert.ok((await box('#terminal')).height > 300);

    const input = pad();
    let given = '';
    for (let i = 0; i < 15; ++i) {
      const { waits } = await look(page);
      given += await input.pause(page); // the pad's pause key and a tap on the terminal, in turn
      await next_wait(page, waits);
    }
    let { state, waits } = await look(page);
    assert.equal(state, 'ask');
    assert.equal(await page.isDisabled('#pad-next'), true); // it does nothing at an ask
    await page.locator('#pad-next').dispatchEvent('click');
    assert.equal((await look(page)).waits, waits);
    given += await input.line(page, '1');
    await next_wait(page, waits);
    while ((await look(page)).state === 'pause') {
      ({ waits } = await look(page));
      given += await input.pause(page);
      await next_wait(page, waits);
    }

    // The sum, typed with a slip taken back by the erase key.
    const answer = String(problem((await look(page)).transcript));
    ({ waits } = await look(page));
    await page.tap('#pad button[data-key="9"]');
    await page.tap('#pad button[data-key="erase"]');
    given += await input.line(page, answer);
    await next_wait(page, waits);
    const { transcript } = await look(page);
    // The native game, given no more input, ends at the same wait with one line break.
    assert.equal(transcript + '\n', native(given));
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  it('plays a whole route with the pad alone', async () => {
    const page = await open_page(phone);
    const typed = await play(page, routes.neutral, pad());
    const { transcript } = await look(page);
    assert.ok(transcript.includes('END OF NUMERIAD\n'));
    assert.equal(transcript, native(typed));
    // The offer is for a finger, and the pad does nothing once the game is over.
    assert.equal(await page.textContent('#new-game'), '새 게임 시작하기');
    assert.equal(await page.isDisabled('#pad-next'), true);
    assert.equal(await page.isDisabled('#pad button[data-key="5"]'), true);
    await page.tap('#new-game'); // taken once the offer has been shown a moment
    await next_wait(page, 0);
    assert.equal((await look(page)).waits, 1);
    assert.equal(await page.isDisabled('#pad-next'), false);
    await page.context().close();
  });

  it('drops a tap given while the game was taking a key, as a terminal drops the keys typed then', async () => {
    // A tap the browser hands over late, after the game has gone on (a busy phone): its event was given
    // when the tap was made, before the wait it lands on.
    const given_now = (selector) =>
      page.evaluate((selector) => {
        const late = Object.defineProperty(new MouseEvent('click', { bubbles: true }), 'timeStamp', { value: performance.now() });
        window.hand_over_late = () => document.querySelector(selector).dispatchEvent(late);
      }, selector);
    const enter = '#pad button[data-key="enter"]:not(#pad-next)';
    const page = await open_page(phone);
    let given = '';
    for (let i = 0; i < 14; ++i) {
      const { waits } = await look(page);
      await page.tap('#pad-next');
      given += '\n';
      await next_wait(page, waits);
    }
    // A digit tapped as the last pause of the prologue was left stays out of the question's answer.
    let { waits } = await look(page);
    await given_now('#pad button[data-key="5"]');
    await page.tap('#pad-next');
    given += '\n';
    assert.equal(await next_wait(page, waits), 'ask');
    await page.evaluate(() => hand_over_late());
    await page.tap('#pad button[data-key="1"]');
    // The second tap of a double tap on 입력 does not end the pause after the answer; a tap once it
    // waits does.
    ({ waits } = await look(page));
    await given_now(enter);
    await page.tap(enter);
    given += '1\n';
    assert.equal(await next_wait(page, waits), 'pause');
    await page.evaluate(() => hand_over_late());
    await page.waitForTimeout(200);
    const { state, transcript } = await look(page);
    assert.equal(state, 'pause');
    assert.equal((await look(page)).waits, waits + 1);
    assert.equal(transcript + '\n', native(given));
    await page.tap(enter);
    await next_wait(page, waits + 1);
    assert.equal((await look(page)).transcript + '\n', native(given + '\n'));
    await page.context().close();
  });

  it('shows no pad where there is a keyboard and a mouse, and the terminal follows the window in a centred column', async () => {
    const page = await open_page();
    assert.equal(await page.isVisible('#pad'), false);
    const size = () =>
      page.evaluate(() => {
        const screen = document.querySelector('.xterm-screen').getBoundingClientRect();
        return { rows: document.querySelector('.xterm-rows').childElementCount, left: screen.left, right: screen.right, bottom: screen.bottom };
      });
    const large = await size();
    await page.setViewportSize({ width: 700, height: 450 });
    await page.waitForFunction((rows) => document.querySelector('.xterm-rows').childElementCount < rows, large.rows);
    const small = await size();
    assert.ok(small.right <= 700 && small.bottom <= 450, JSON.stringify(small));
    assert.ok(large.left > 150 && large.right < 1130 && large.bottom > 750, JSON.stringify(large));
    await page.context().close();
  });
});
