// What the page's own suites share: reaching a given point of a game, the terminal's rows as drawn, and
// touch and key events sent through the DevTools protocol as a phone and a keyboard send them.
import { last_line, look, native_wait, next_wait } from './harness.mjs';
import { keyboard, play, solve } from './player.mjs';

// Presses Enter at each pause until the game asks (the first ask is the start prompt).
export async function to_ask(page) {
  for (let step = 0; step < 100; ++step) {
    const { state, waits } = await look(page);
    if (state === 'ask') return;
    await page.keyboard.press('Enter');
    await next_wait(page, waits);
  }
  throw new Error('no ask within 100 pauses');
}

// Plays the route with the keyboard until `reached` holds at a wait, given { state, transcript, typed } there
// (typed: what the native game is given for the same keys and lines so far); that typed.
export async function play_until(page, route, reached) {
  const stop = new Error('reached');
  let typed = '';
  const check = async (page) => {
    if (await reached({ ...(await look(page)), typed })) throw stop;
  };
  const input = {
    async pause(page) {
      await check(page);
      return (typed += await keyboard.pause(page)).slice(-1);
    },
    async line(page, line) {
      await check(page);
      const given = await keyboard.line(page, line);
      typed += given;
      return given;
    },
  };
  try {
    await play(page, route, input);
  } catch (error) {
    if (error !== stop) throw error;
    return typed;
  }
  throw new Error('the game ended before the point sought');
}

// For play_until: a pause after which, natively, the game asks a sum; the first fight's is the first.
export const before_a_sum = ({ state, typed }) => state === 'pause' && solve(last_line(native_wait(typed + '\n'))) !== null;

// The terminal as drawn: its rows' text, top to bottom, and where they are on the page.
export const drawn = (page) =>
  page.evaluate(async () => {
    await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
    const rows = [...document.querySelectorAll('.xterm-rows > div')];
    const box = (element) => {
      const b = element.getBoundingClientRect();
      return { top: b.top, bottom: b.bottom, left: b.left, right: b.right };
    };
    return { rows: rows.map((row) => row.textContent.trimEnd()), boxes: rows.map(box), screen: box(document.querySelector('.xterm-screen')) };
  });

// A one-finger drag on the terminal from (x, y) by dy pixels in `steps` moves `ms` apart, through CDP touch
// events; it lifts the finger at the end.
export async function drag(page, { x, y, dy, steps = 10, ms = 16 }) {
  const cdp = await page.context().newCDPSession(page);
  const point = (at) => [{ x, y: at, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(y) });
  for (let i = 1; i <= steps; ++i) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(y + (dy * i) / steps) });
    await page.waitForTimeout(ms);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// A key held down: its first keydown, then `repeats` auto-repeated keydowns, then keyup.
export async function hold(page, { key, code, text = '', repeats, ms = 30, before_up = async () => {} }) {
  const cdp = await page.context().newCDPSession(page);
  const vk = { Enter: 13, k: 75, '5': 53 }[key];
  const down = (autoRepeat) =>
    cdp.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', key, code, text, unmodifiedText: text, windowsVirtualKeyCode: vk, autoRepeat });
  await down(false);
  for (let i = 0; i < repeats; ++i) {
    await page.waitForTimeout(ms);
    await down(true);
  }
  await before_up();
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code, windowsVirtualKeyCode: vk });
  await cdp.detach();
}
