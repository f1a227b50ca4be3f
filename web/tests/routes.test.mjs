// A player reads each route's problems from the page and plays it to its ending with the real keyboard;
// the page's transcript is then the native game's output for the same keys at the same second, and the
// three routes are three different games.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { game_pages, native } from './harness.mjs';
import { play, routes } from './player.mjs';

describe('the three routes in a browser', () => {
  const open_page = game_pages();
  const games = new Map(); // each route's transcript

  for (const name of Object.keys(routes)) {
    it(`plays the ${name} route to its ending, as the native game does`, async () => {
      const page = await open_page();
      const typed = await play(page, routes[name]);
      const transcript = await page.evaluate(() => numeriad.transcript());
      assert.equal(await page.isVisible('#new-game'), true);
      assert.equal(transcript, native(typed));
      games.set(name, transcript);
      assert.deepEqual(page.errors, []);
      await page.context().close();
    });
  }

  it('takes each route its own way: the player plays the answers of the route it is given', () => {
    assert.equal(games.size, Object.keys(routes).length, 'every route was played to its end');
    assert.equal(new Set(games.values()).size, games.size);
  });
});
