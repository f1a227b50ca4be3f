// The console exchanges on the page, with real key events: pauses, asks, type-ahead and paste, Hangul
// from an input method, wide characters drawn where the line editor counts them, the end of a game and a
// new one; at a fixed second the transcript is exactly what the native game writes over a pipe for the
// same keys and lines.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { game_pages, look, native, native_wait, next_wait } from './harness.mjs';
import { spoken } from '../reader.js';

const opening = native_wait(''); // the game's first screen

// Presses each key at a pause, checking it was taken as exactly one key; what a pipe is given for them
// (the key itself when it shows, a line break when it shows nothing).
async function press_at_pauses(page, keys) {
  let given = '';
  for (const key of keys) {
    const { state, waits } = await look(page);
    assert.equal(state, 'pause', `a pause before ${key}`);
    await page.keyboard.press(key);
    await next_wait(page, waits);
    assert.equal((await look(page)).waits, waits + 1, `${key} is one key`);
    given += [...key].length === 1 ? key : key === 'Space' ? ' ' : '\n';
  }
  return given;
}

// Types a line at an ask, with the keys given (Backspace among them), and submits it.
async function type_line(page, keys) {
  const { state, waits } = await look(page);
  assert.equal(state, 'ask');
  for (const key of keys) await page.keyboard.press(key);
  await page.keyboard.press('Enter');
  await next_wait(page, waits);
}

// The text of the terminal's row with the cursor, once what was typed is drawn (the terminal parses
// its input in a task and draws in the next animation frame).
const cursor_row = (page) =>
  page.evaluate(async () => {
    for (let i = 0; i < 3; ++i) await new Promise((done) => setTimeout(() => requestAnimationFrame(done)));
    const row = [...document.querySelectorAll('.xterm-rows > div')].find((r) => r.querySelector('.xterm-cursor'));
    return row.textContent.trimEnd();
  });

const prologue_keys = ['k', 'Enter', 'ArrowUp', 'F5', 'Escape', 'Space', 'a', 'A', 'ArrowLeft', 'Home', '7', 'Backspace', 'PageDown', 'z', 'F12'];

describe('the console on the page', () => {
  const open_page = game_pages();

  it('quits at the start prompt as the native game does, each key at a pause one key', async () => {
    const page = await open_page();
    assert.deepEqual(await look(page), { state: 'pause', waits: 1, transcript: opening });
    const given = await press_at_pauses(page, prologue_keys);
    assert.equal((await look(page)).state, 'ask');
    await type_line(page, ['0']);
    const { state, transcript } = await look(page);
    assert.equal(state, 'ended');
    assert.equal(transcript, native(given + '0\n'));
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  it('loses the first fight and starts over as the native game does; the editor’s echo stays out of the transcript', async () => {
    const page = await open_page();
    let given = await press_at_pauses(page, Array(15).fill('Enter'));
    await type_line(page, ['1']);
    given += '1\n';
    given += await press_at_pauses(page, ['x', 'y', 'Enter', 'Enter', 'Enter', 'Enter', 'Enter']);
    await type_line(page, ['5', '5', 'Backspace', 'Backspace', '-', '1']); // edited to -1, a wrong sum
    given += '-1\n';
    given += await press_at_pauses(page, ['Enter', 'Enter']);
    given += await press_at_pauses(page, Array(15).fill('q'));
    await type_line(page, ['0']);
    given += '0\n';
    const { state, transcript } = await look(page);
    assert.equal(state, 'ended');
    assert.equal(transcript.split(opening).length, 3); // the game began twice
    assert.equal(transcript, native(given));
    await page.context().close();
  });

  it('keeps keys typed ahead in order: a paste answers pauses with its characters and asks with its lines', async () => {
    const page = await open_page();
    const pasted = 'abcdefghijklmn가0\n';
    await page.evaluate((text) => {
      const data = new DataTransfer();
      data.setData('text/plain', text);
      const paste = new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true });
      document.querySelector('.xterm-helper-textarea').dispatchEvent(paste);
    }, pasted);
    await page.waitForFunction(() => numeriad.state() === 'ended');
    const { waits, transcript } = await look(page);
    assert.equal(waits, 16);
    assert.equal(transcript, native(pasted));
    await page.context().close();
  });

  it('takes Hangul from an input method as whole syllables, at a pause and at an ask', async () => {
    const page = await open_page();
    const ime = await page.context().newCDPSession(page);
    const compose = (text) => ime.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });

    // At a pause: the jamo being composed are no key; the syllable is one, echoed as the game echoes it.
    for (const text of ['ㅎ', '하', '한']) await compose(text);
    assert.deepEqual(await look(page), { state: 'pause', waits: 1, transcript: opening });
    await ime.send('Input.insertText', { text: '한' });
    await next_wait(page, 1);
    assert.equal((await look(page)).transcript, native_wait('한'));
    const given = '한' + (await press_at_pauses(page, Array(14).fill('Enter')));

    // At an ask: a composed syllable is echoed whole; Backspace takes it back with both its columns, so
    // what is typed next stands right after the minus sign.
    await page.keyboard.press('-');
    for (const text of ['ㄱ', '가']) await compose(text);
    await ime.send('Input.insertText', { text: '가' });
    assert.equal(await cursor_row(page), '-가');
    await page.keyboard.press('Backspace');
    await page.keyboard.press('1');
    assert.equal(await cursor_row(page), '-1');
    const { waits } = await look(page);
    assert.equal(waits, 16);
    await page.keyboard.press('Enter'); // -1 skips the first path
    await next_wait(page, waits);
    // The native game, given no more input, ends at the same wait with one line break.
    assert.equal((await look(page)).transcript + '\n', native(given + '-1\n'));
    await page.context().close();
  });

  it('offers a new game once the game has ended, by Enter and by its button from the keyboard', async () => {
    const page = await open_page();
    const quit = async () => {
      await press_at_pauses(page, Array(15).fill('Enter'));
      await type_line(page, ['0']);
      assert.equal((await look(page)).state, 'ended');
      assert.equal(await page.isVisible('#new-game'), true);
      await page.waitForSelector('#new-game:not([aria-disabled])'); // the offer takes keys after a moment
    };
    await quit();
    await page.keyboard.press('x'); // any other key does nothing
    assert.equal((await look(page)).state, 'ended');
    await page.keyboard.press('Enter');
    await next_wait(page, 0);
    assert.deepEqual(await look(page), { state: 'pause', waits: 1, transcript: opening });
    assert.equal(await page.isVisible('#new-game'), false);

    await quit();
    await page.keyboard.press('Tab'); // Tab leaves the terminal for the button
    assert.equal(await page.evaluate(() => document.activeElement.id), 'new-game');
    await page.keyboard.press('Enter');
    await next_wait(page, 0);
    assert.deepEqual(await look(page), { state: 'pause', waits: 1, transcript: opening });
    await page.keyboard.press('k'); // the terminal has the keys again
    await next_wait(page, 1);
    assert.equal((await look(page)).transcript, native_wait('k'));
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  it('gives screen readers the story as it is written, read as words', async () => {
    const page = await open_page();
    await press_at_pauses(page, ['Enter', 'Enter']);
    const story = await page.locator('[role="log"] p').allTextContents();
    const lines = native_wait('\n\n').split('\n').filter((line) => line !== '');
    assert.ok(lines.length >= 3, JSON.stringify(lines));
    assert.deepEqual(story, lines.map(spoken));
    await page.context().close();
  });

  it('draws U+1F7E5 and U+1FAE0 in two columns, as Hangul, and a letter in one, as the line editor counts them', async () => {
    const page = await open_page();
    await press_at_pauses(page, Array(15).fill('Enter'));
    assert.equal((await look(page)).state, 'ask');
    // Where the cursor stands, in pixels from the left, once what was typed is drawn.
    const cursor_left = () =>
      page.evaluate(async () => {
        for (let i = 0; i < 3; ++i) await new Promise((done) => setTimeout(() => requestAnimationFrame(done)));
        return document.querySelector('.xterm-cursor').getBoundingClientRect().left;
      });
    const start = await cursor_left();
    const after = async (text) => {
      await page.keyboard.insertText(text);
      const left = await cursor_left();
      await page.keyboard.press('Backspace');
      assert.ok(Math.abs((await cursor_left()) - start) < 1, `Backspace takes ${text} back`);
      return left - start;
    };
    const letter = await after('a');
    assert.ok(letter > 0);
    const columns = async (text) => Math.round((await after(text)) / letter);
    assert.equal(await columns('가'), 2);
    assert.equal(await columns('\u{1F7E5}'), 2);
    assert.equal(await columns('\u{1FAE0}'), 2, 'U+1FAE0, an emoji of Unicode 14');
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
});
