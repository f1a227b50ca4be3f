// The first lines before the terminal: while the terminal's scripts are still on their way the game's
// lines are drawn as plain text and its keys taken, and the terminal, once up, shows the same story.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { native, next_wait, second, served_browser } from './harness.mjs';

describe('before the terminal has loaded', () => {
  const suite = served_browser();

  it('draws the game, takes its keys, and hands both to the terminal', async () => {
    const context = await suite.browser.newContext({ viewport: { width: 412, height: 823 }, locale: 'ko-KR' });
    const page = await context.newPage();
    await page.clock.setFixedTime(new Date(second));
    let release;
    const held = new Promise((resolve) => (release = resolve));
    await page.route('**/xterm.mjs', async (route) => {
      await held;
      await route.continue();
    });
    await page.goto(suite.server.url);
    const early = () => page.evaluate(() => document.getElementById('early')?.textContent ?? null);

    await page.waitForFunction(() => document.getElementById('early')?.textContent.includes('PLEASE PRESS ENTER KEY....'));
    assert.equal(await page.locator('.xterm').count(), 0);
    assert.equal(await page.evaluate(() => typeof window.numeriad), 'undefined');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('early').textContent.includes('에필로그'));
    assert.match(await early(), /^PLEASE PRESS ENTER KEY\.\.\.\.\n\n에필로그\n?$/);

    release();
    const state = await next_wait(page, 0);
    assert.equal(state, 'pause');
    await page.waitForFunction(() => !document.getElementById('early'));
    const { transcript, rows } = await page.evaluate(() => ({
      transcript: window.numeriad.transcript(),
      rows: [...document.querySelectorAll('.xterm-rows > div')].map((r) => r.textContent.trimEnd()),
    }));
    assert.match(transcript, /^PLEASE PRESS ENTER KEY\.\.\.\.\n+에필로그\n+$/);
    assert.ok(native('\n').startsWith(transcript));
    assert.deepEqual(rows.slice(0, 3), ['PLEASE PRESS ENTER KEY....', '', '에필로그']);
    await context.close();
  });
});
