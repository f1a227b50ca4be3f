// A player who reads the game's problems and prompts from the transcript and plays a route to its end,
// with the real keyboard or with the on-screen pad; it keeps what it typed, to replay it natively.
import { readFileSync } from 'node:fs';
import { next_wait } from './harness.mjs';

// The value of a problem such as "12 + 34 * 5 = ?!?!", in the game's signed 32-bit arithmetic; null when
// the line is no problem.
export function solve(line) {
  const equals = line.indexOf('=');
  if (equals < 0 || line.indexOf('?!', equals) < 0) return null;
  const tokens = line.slice(0, equals).replace(/ /g, '').match(/\d+|[-+*]/g);
  if (!tokens || tokens.join('') !== line.slice(0, equals).replace(/ /g, '')) return null;
  let total = 0n;
  let sign = 1n;
  let term = 0n;
  let multiply = false;
  for (const token of tokens) {
    if (/^\d+$/.test(token)) {
      term = multiply ? BigInt.asIntN(32, term * BigInt(token)) : BigInt(token);
      multiply = false;
    } else if (token === '*') {
      multiply = true;
    } else {
      total += sign * term;
      sign = token === '-' ? -1n : 1n;
    }
  }
  total += sign * term;
  return Number(BigInt.asIntN(32, total));
}

// The routes and the questions along them, from tests/routes.txt, which the native route tests read too:
// each route's answers at the start prompt, every spare prompt and the temple's choice, and for each
// question what is typed there (a number, or the route's own start, spare or temple answer).
const table = readFileSync(new URL('../../tests/routes.txt', import.meta.url), 'utf8')
  .split('\n')
  .filter((line) => line !== '' && !line.startsWith('#'))
  .map((line) => line.split('\t'));

export const routes = Object.fromEntries(
  table.filter((f) => f[0] === 'route').map(([, name, start, spare, temple]) => [name, { start, spare, temple }]),
);
const prompts = new Map(table.filter((f) => f[0] === 'ask').map(([, question, typed]) => [question, typed]));

// The answer typed at an ask whose question is this line; throws on a question no route knows.
export function answer_for(line, route) {
  const typed = prompts.get(line);
  if (typed !== undefined) return ['start', 'spare', 'temple'].includes(typed) ? route[typed] : typed;
  const value = solve(line);
  if (value === null) throw new Error(`an ask no route answers: ${JSON.stringify(line)}`);
  return String(value);
}

const last_line = (text) => text.replace(/\n+$/, '').split('\n').pop();

// Ways to hand the game a key at a pause and a line at an ask; each says what the native game is given
// over a pipe for the same input.
export const keyboard = {
  async pause(page) {
    await page.keyboard.press('k');
    return 'k';
  },
  async line(page, text) {
    await page.keyboard.type(text);
    await page.keyboard.press('Enter');
    return text + '\n';
  },
};

export function pad() {
  let taps = 0;
  return {
    // The pad's pause key, and a tap on the terminal, in turn.
    async pause(page) {
      await page.tap(taps++ % 2 === 0 ? '#pad-next' : '#terminal');
      return '\n';
    },
    async line(page, text) {
      for (const c of text) await page.tap(`#pad button[data-key="${c}"]`);
      await page.tap('#pad button[data-key="enter"]:not(#pad-next)');
      return text + '\n';
    },
  };
}

// Plays the page's game to its end; what the native game is given for the same keys and lines.
export async function play(page, route, input = keyboard) {
  let typed = '';
  let waits = await page.evaluate(() => numeriad.waits());
  let state = await page.evaluate(() => numeriad.state());
  let story = ''; // the transcript without the echoes of the player's pause keys
  let seen = 0;
  let echo = '';
  for (let step = 0; state !== 'ended'; ++step) {
    if (step > 3000) throw new Error('the game went on for too long');
    const transcript = await page.evaluate(() => numeriad.transcript());
    let screen = transcript.slice(seen);
    seen = transcript.length;
    if (echo && screen.startsWith(echo)) screen = screen.slice(echo.length);
    story += screen;
    if (state === 'pause') {
      echo = await input.pause(page);
      typed += echo;
      if (echo === '\n') echo = '';
    } else {
      typed += await input.line(page, answer_for(last_line(story), route));
      echo = '';
    }
    state = await next_wait(page, waits);
    waits = await page.evaluate(() => numeriad.waits());
  }
  return typed;
}
