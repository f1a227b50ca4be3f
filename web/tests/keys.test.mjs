// Keys on the page: the end of a game that a second or a held Enter cannot wipe, a key held from the last
// pause into the question, keys that reach the game after a click elsewhere, and copying a selection.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { game_pages, last_line, look, native, native_wait, next_wait } from './harness.mjs';
import { routes, solve } from './player.mjs';
import { before_a_sum, drawn, hold, play_until, run_axe, to_ask } from './page.mjs';
import { spoken } from '../reader.js';

const divider = '────────── 새 게임 ──────────';
const opening = native_wait(''); // the game's first screen
const first_line = opening.split('\n')[0];
const quitting = '\n'.repeat(15) + '0\n'; // through the prologue, and 0 at the start prompt
const start_prompt = last_line(native_wait('\n'.repeat(15)));

// Quits at the start prompt: 15 Enters through the prologue, then 0 and Enter, the Enter held for `repeats`
// auto-repeats (0: a plain press).
async function quit(page, repeats = 0) {
  await to_ask(page);
  await page.keyboard.press('0');
  await hold(page, { key: 'Enter', code: 'Enter', text: '\r', repeats, ms: 40 });
}

describe('keys on the page', () => {
  const open_page = game_pages();

  it('keeps the ending through a second Enter and a held one, then a fresh Enter starts a game below it', async () => {
    const page = await open_page();
    await quit(page);
    await page.keyboard.press('Enter'); // a second press, at once
    await page.waitForFunction(() => numeriad.state() === 'ended');
    await page.waitForTimeout(1000);
    assert.equal((await look(page)).state, 'ended', 'the quick second Enter started nothing');
    assert.deepEqual(await run_axe(page), { violations: [], review: [] }, 'axe at the end');
    await page.keyboard.press('Enter'); // a fresh one, after the offer has been shown a moment
    await next_wait(page, 0);

    await quit(page, 40); // held for about 1.6 s, well past the moment the offer waits
    await page.waitForTimeout(100);
    assert.equal((await look(page)).state, 'ended', 'the held Enter started nothing');
    assert.equal((await look(page)).transcript, native(quitting));

    await page.keyboard.press('Enter');
    await next_wait(page, 0);
    assert.equal((await look(page)).transcript, opening);
    // The ended game is still on the terminal, above a divider, and in the story for screen readers.
    const { rows } = await drawn(page);
    const at = rows.lastIndexOf(divider);
    assert.ok(at > 0, JSON.stringify(rows.slice(-6)));
    assert.ok(rows.slice(0, at).some((row) => row === start_prompt), 'the last question of the ended game');
    assert.equal(rows.slice(at + 1).find((row) => row !== ''), first_line);
    const story = await page.locator('#story > *').allTextContents();
    assert.deepEqual(story.slice(-6), [`질문: ${spoken(start_prompt)}`, '답: 0', '게임이 끝났습니다.', '새 게임', spoken(first_line), '멈춤']);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  it('takes no auto-repeat of a key held from the last pause into the answer; fresh presses make the answer', async () => {
    const page = await open_page();
    const given = await play_until(page, routes.mercy, before_a_sum);
    const { waits } = await look(page);
    // Held from the pause before the sum until well after the sum is asked.
    await hold(page, { key: 'k', code: 'KeyK', text: 'k', repeats: 25, ms: 30 });
    await next_wait(page, waits);
    const { state, transcript } = await look(page);
    assert.equal(state, 'ask');
    const problem = transcript.replace(/\n+$/, '').split('\n').pop().replace(/^k/, ''); // after the key's echo
    const answer = String(solve(problem));
    await page.keyboard.type(answer);
    assert.equal((await drawn(page)).rows.filter((row) => row !== '').pop(), answer, 'no k in the answer');
    await page.keyboard.press('Enter');
    await next_wait(page, waits + 1);
    const after = (await look(page)).transcript;
    // The native game, given one k at that pause and the answer, writes the same.
    assert.equal(after + '\n', native(given + 'k' + answer + '\n'));
    await page.context().close();
  });

  it('gives the game the keys pressed after a click on the header or a Tab away, and says when it has lost them', async () => {
    const page = await open_page();
    assert.equal(await page.isVisible('#focus-note'), false);
    await page.click('h1');
    await page.keyboard.press('k');
    await next_wait(page, 1);
    assert.equal((await look(page)).transcript, native_wait('k'));

    await page.keyboard.press('Tab'); // away from the terminal
    await page.locator('#focus-note').waitFor({ state: 'visible', timeout: 2000 }); // told at once, or nearly
    assert.match(await page.textContent('#focus-note'), /키가 게임에 가지 않습니다/);
    assert.deepEqual(await run_axe(page), { violations: [], review: [] }, 'axe with the keys away');
    await page.click('#terminal');
    assert.equal(await page.isVisible('#focus-note'), false);
    await page.keyboard.press('Tab');
    await page.evaluate(() => document.activeElement.blur());
    await page.locator('#focus-note').waitFor({ state: 'visible', timeout: 2000 }); // told at once, or nearly
    await page.keyboard.press('j'); // anywhere outside a control
    await next_wait(page, 2);
    assert.equal((await look(page)).transcript, native_wait('kj'));
    assert.equal(await page.isVisible('#focus-note'), false);
    await page.evaluate(() => document.activeElement.blur());
    await page.keyboard.press('Enter'); // a key with no text of its own, too
    await next_wait(page, 3);
    assert.equal((await look(page)).waits, 4);
    assert.equal(await page.isVisible('#focus-note'), false);
    await page.context().close();
  });

  it('copies a selection with Ctrl+C, which then is no key for the game', async () => {
    const page = await open_page();
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
    const { boxes } = await drawn(page);
    const row = boxes[0];
    await page.mouse.move(row.left + 2, (row.top + row.bottom) / 2);
    await page.mouse.down();
    await page.mouse.move(row.left + 400, (row.top + row.bottom) / 2, { steps: 5 });
    await page.mouse.up();
    await page.keyboard.press('Control+c');
    await page.waitForTimeout(100);
    assert.equal((await page.evaluate(() => navigator.clipboard.readText())).trim(), first_line);
    assert.deepEqual(await look(page), { state: 'pause', waits: 1, transcript: opening });
    await page.keyboard.press('Meta+c'); // the same on a Mac
    assert.equal((await look(page)).waits, 1);
    await page.context().close();
  });
});
