// The page's terminal draws by the widths the game's line editor counts by (web/widths.js, generated with
// console/widths.inc): emoji such as U+1F7E5 and U+1FAE0 (Unicode 14) take two columns, as Hangul does.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { game_pages, look, next_wait } from './harness.mjs';

// Where the cursor stands, in pixels from the left, once what was typed is drawn.
const cursor_left = (page) =>
  page.evaluate(async () => {
    for (let i = 0; i < 3; ++i) await new Promise((done) => setTimeout(() => requestAnimationFrame(done)));
    return document.querySelector('.xterm-cursor').getBoundingClientRect().left;
  });

describe('the widths on the page', () => {
  const open_page = game_pages();

  it('draws U+1F7E5 and U+1FAE0 in two columns, as Hangul, and a letter in one', async () => {
    const page = await open_page();
    for (let i = 0; i < 15; ++i) {
      const { waits } = await look(page);
      await page.keyboard.press('Enter');
      await next_wait(page, waits);
    }
    assert.equal((await look(page)).state, 'ask');
    const start = await cursor_left(page);
    const after = async (text) => {
      await page.keyboard.insertText(text);
      const left = await cursor_left(page);
      await page.keyboard.press('Backspace');
      assert.ok(Math.abs((await cursor_left(page)) - start) < 1, `Backspace takes ${text} back`);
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
