// The page on a phone: a 390x844 touch screen with no keyboard, played with the on-screen pad and taps; the
// help that folds and is remembered; the downloads in a dialog of their own over the game.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { game_pages, look, native, next_wait, open_game, served_browser } from './harness.mjs';
import { pad, play, routes, solve } from './player.mjs';
import { devices, drawn, run_axe, site_with_downloads, version } from './page.mjs';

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
    assert.deepEqual(await run_axe(page), { violations: [], review: [] }, 'axe at the end');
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

describe('the help and the downloads', () => {
  const suite = served_browser(site_with_downloads());
  const open_page = (options) => open_game(suite.browser, suite.server.url, options);
  const expanded = (page) => page.getAttribute('#help-toggle', 'aria-expanded');
  const help_shown = async (page) => (await page.locator('#help > p:visible').count()) === 1;

  it('folds the help at the first key, remembers it folded, and opens and folds it at the player’s word', async () => {
    const page = await open_page(phone);
    assert.equal(await help_shown(page), true);
    const { waits } = await look(page);
    await page.tap('#pad-next');
    await next_wait(page, waits);
    assert.equal(await help_shown(page), false);
    assert.equal(await expanded(page), 'false');
    await page.reload();
    await next_wait(page, 0);
    assert.equal(await help_shown(page), false, 'still folded on the next visit');
    await page.tap('#help-toggle');
    assert.equal(await help_shown(page), true);
    assert.equal(await expanded(page), 'true');
    assert.equal(await page.isVisible('#downloads-open'), true);
    // Opened by the player, it stays open through the game and the next visit.
    const before = await look(page);
    await page.tap('#pad-next');
    await next_wait(page, before.waits);
    await page.reload();
    await next_wait(page, 0);
    assert.equal(await help_shown(page), true);
    await page.context().close();
  });

  for (const [name, options] of devices.filter(([name]) => /SE|desktop/.test(name))) {
    it(`${name}: opens the downloads in a dialog of their own, which scrolls alone, closes, and leaves the game as it was`, async () => {
      const page = await open_page(options);
      const { width, height } = options.viewport;
      const place = async () => ({
        ...(await look(page)),
        rows: (await drawn(page)).rows,
        boxes: await page.evaluate(() =>
          ['header', '#terminal', '#pad'].map((s) => JSON.stringify(document.querySelector(s).getBoundingClientRect())),
        ),
      });
      const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.className);
      const game = await place();
      const before_focus = await focused();

      for (const close of ['close', 'Escape']) {
        if (options.touch) await page.tap('#downloads-open');
        else await page.click('#downloads-open');
        assert.equal(await page.evaluate(() => document.getElementById('downloads-dialog').open), true);
        assert.equal(await focused(), 'downloads-close', 'the focus goes to its close control');
        const dialog = await page.locator('#downloads-dialog').boundingBox();
        assert.ok(dialog.y >= 0 && dialog.y + dialog.height <= height, `on screen: ${JSON.stringify(dialog)}`);
        assert.equal(await page.textContent('#downloads-title'), `내려받기: 리눅스와 Windows에서 하기 (버전 ${version})`);
        assert.equal(await page.locator('#downloads-dialog a[download]').count(), 5);
        // Its list scrolls on its own, the page behind it never, on a screen too short for it too.
        await page.setViewportSize({ width, height: 260 });
        const scrolled = await page.evaluate(() => {
          const body = document.querySelector('.dialog-body');
          body.scrollTop = body.scrollHeight;
          const box = document.getElementById('downloads-dialog').getBoundingClientRect();
          return { body: body.scrollTop, top: box.top, bottom: box.bottom, page: document.scrollingElement.scrollTop };
        });
        assert.ok(scrolled.body > 0 && scrolled.page === 0, JSON.stringify(scrolled));
        assert.ok(scrolled.top >= 0 && scrolled.bottom <= 260, JSON.stringify(scrolled));
        await page.setViewportSize(options.viewport);
        // A key meant for the game does not reach it while the dialog is open.
        await page.keyboard.press('k');
        assert.equal((await look(page)).waits, game.waits);
        if (close === 'close') {
          if (options.touch) await page.tap('#downloads-close');
          else await page.click('#downloads-close');
        } else {
          await page.keyboard.press('Escape');
        }
        assert.equal(await page.evaluate(() => document.getElementById('downloads-dialog').open), false);
        // The focus goes back: to the terminal that had it, or else to the control that opened the dialog.
        const back = options.touch ? 'downloads-open' : before_focus;
        await page.waitForFunction((back) => [document.activeElement.id, document.activeElement.className].includes(back), back);
        assert.deepEqual(await place(), game, 'the game where it was');
      }
      if (!options.touch) assert.equal(before_focus, 'xterm-helper-textarea');
      // And it goes on.
      if (options.touch) await page.tap('#pad-next');
      else await page.keyboard.press('Enter');
      await next_wait(page, game.waits);
      await page.context().close();
    });
  }

  it('shows the downloads on the page itself where scripts are off', async () => {
    const context = await suite.browser.newContext({ javaScriptEnabled: false, viewport: phone.viewport });
    const page = await context.newPage();
    await page.goto(suite.server.url);
    await page.click('#downloads summary');
    assert.equal(await page.locator('#downloads a[download]:visible').count(), 5);
    assert.equal(await page.isVisible('#downloads-open'), false, 'no control that needs a script');
    await context.close();
  });
});

