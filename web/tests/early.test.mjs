// Before the terminal has loaded: while its scripts are still on their way the page shows the game's own
// text as it comes, its end in view, and takes the keys of its pauses; the answer to a question waits for
// the terminal, which once up shows the same story and takes what was typed meanwhile.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { look, native, native_wait, next_wait, second, served_browser } from './harness.mjs';

describe('before the terminal has loaded', () => {
  const suite = served_browser();

  it('shows the game through its pauses to the first question, whose answer waits for the terminal', async () => {
    const context = await suite.browser.newContext({ viewport: { width: 320, height: 480 }, locale: 'ko-KR' });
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
    // Waits until the plain text is what the native game has written for what was given.
    const shows = (given) =>
      page.waitForFunction((text) => document.getElementById('early')?.textContent === text, native_wait(given));

    let given = '';
    await shows(given);
    // The prologue's pauses, each answered by a key or by Enter, up to the start prompt.
    for (let i = 0; i < 15; ++i) {
      await page.keyboard.press(i % 2 ? 'k' : 'Enter');
      given += i % 2 ? 'k' : '\n';
      await shows(given);
    }
    assert.equal(await page.locator('.xterm').count(), 0);
    assert.equal(await page.evaluate(() => typeof window.numeriad), 'undefined');
    const view = await page.evaluate(async () => {
      await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
      const { scrollTop, scrollHeight, clientHeight } = document.getElementById('early');
      return { scrollTop, scrollHeight, clientHeight };
    });
    assert.ok(view.scrollHeight > view.clientHeight, `more than fits: ${JSON.stringify(view)}`);
    assert.ok(Math.abs(view.scrollTop + view.clientHeight - view.scrollHeight) <= 1, `its end in view: ${JSON.stringify(view)}`);

    // An answer typed now is neither shown nor taken until the terminal can show it.
    await page.keyboard.press('1');
    await page.keyboard.press('Enter');
    await page.waitForTimeout(300);
    assert.equal(await early(), native_wait(given));

    release();
    await page.waitForFunction(() => !document.getElementById('early'));
    assert.equal(await next_wait(page, 16), 'pause');
    const { transcript } = await look(page);
    assert.equal(transcript + '\n', native(given + '1\n'));
    const rows = await page.evaluate(() => [...document.querySelectorAll('.xterm-rows > div')].map((r) => r.textContent.trimEnd()));
    const last = rows.filter((row) => row !== '').pop();
    assert.ok(last && transcript.trimEnd().endsWith(last), `${JSON.stringify(last)} ends the story`);
    await context.close();
  });
});
