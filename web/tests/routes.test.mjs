// A player reads each route's problems from the page and plays it to its ending with the real keyboard;
// the page's transcript is then the native game's output for the same keys at the same second.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { game_pages, native } from './harness.mjs';
import { play, routes } from './player.mjs';

// Lines each ending shows, in this order.
const endings = {
  mercy: ['회색의 스타핸드를 살려주었다!', '앗!!관대한 테크서클이 나타났다.', 'end of numeriad\n', 'Numeriad\n'],
  kill: ['회색의 스타핸드를 없애버렸다!', 'MOTHERSTAR -STARTS OF DREAM!!!!', '인피니티 트랭귤러다!!!!!', 'end of numeriad\n'],
  neutral: ['앗! 기록의 라그니쳬가 나타났다!!', '당신은 기록의 라그니쳬로부터 도망쳤다.', 'END OF NUMERIAD\n'],
};

function in_order(text, milestones) {
  let at = 0;
  for (const m of milestones) {
    const found = text.indexOf(m, at);
    assert.ok(found >= 0, `missing, or out of order: ${m}`);
    at = found + m.length;
  }
}

describe('the three routes in a browser', () => {
  const open_page = game_pages();

  for (const name of Object.keys(routes)) {
    it(`plays the ${name} route to its ending, as the native game does`, async () => {
      const page = await open_page();
      const typed = await play(page, routes[name]);
      const transcript = await page.evaluate(() => numeriad.transcript());
      in_order(transcript, endings[name]);
      assert.equal(await page.isVisible('#new-game'), true);
      assert.equal(transcript, native(typed));
      assert.deepEqual(page.errors, []);
      await page.context().close();
    });
  }
});
