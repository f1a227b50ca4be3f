// The page: the terminal, the on-screen pad for touch screens, the offer of a new game, and window.numeriad.
import * as app from './app.js'; // app: the service worker, the resumed game and the 새 게임 control; first, so the module compiles while the terminal loads
import { Terminal } from './xterm.mjs';
import { FitAddon } from './addon-fit.mjs';
import { Unicode11Addon } from './addon-unicode11.mjs';
import { use_widths } from './widths.js'; // widths: the terminal's editor's table

const narrow = window.matchMedia('(max-width: 600px)').matches;
const term = new Terminal({
  allowProposedApi: true, // the unicode11 width tables
  convertEol: true,
  cursorBlink: true,
  scrollback: 5000,
  fontSize: narrow ? 14 : 17,
  fontFamily:
    '"D2Coding", "Nanum Gothic Coding", "Noto Sans Mono CJK KR", "DejaVu Sans Mono", Menlo, Consolas, ' +
    '"Malgun Gothic", "Apple SD Gothic Neo", "Noto Sans CJK KR", monospace',
  theme: { background: '#101418', foreground: '#e6e6e6', cursor: '#f0c674' },
});
const fit = new FitAddon();
term.loadAddon(fit);
term.loadAddon(new Unicode11Addon());
term.unicode.activeVersion = '11'; // a Hangul syllable takes two columns, as on a terminal
use_widths(term); // widths: the columns the game's line editor counts, from the same Unicode data

const screen = document.getElementById('terminal');
term.open(screen);
fit.fit();
new ResizeObserver(() => fit.fit()).observe(screen);

// Tab leaves the terminal, so the page is never a keyboard trap; the game has no use for it.
term.attachCustomKeyEventHandler((event) => event.key !== 'Tab');

const ended = document.getElementById('ended');
const new_game_button = document.getElementById('new-game');
const pad = document.getElementById('pad');
let game = null;

function on_state(state) {
  ended.hidden = state !== 'ended';
  pad.dataset.state = state;
}

// The story as text for screen readers: a log region that gets the game's own output, the last lines kept.
const story = document.getElementById('story');
function on_output(text) {
  const lines = text.split('\n').filter((line) => line.trim() !== '');
  for (const line of lines) {
    const p = document.createElement('p');
    p.textContent = line;
    story.append(p);
  }
  while (story.childElementCount > 200) story.firstElementChild.remove();
}

function new_game(resume = false) {
  term.reset();
  story.replaceChildren();
  game = app.start_game(term, { on_state, on_output }, { resume }); // app: journaled, resumed on load
  on_state(game.state());
  term.focus();
}

// Everything typed reaches the game as keys; once it has ended, Enter starts a new one.
function type(text) {
  if (game.state() === 'ended') {
    if (text === '\r') new_game();
    return;
  }
  game.type(text);
}

// xterm hands over composed text whole, so Hangul from an input method arrives as syllables, never jamo.
term.onData(type);
new_game_button.addEventListener('click', () => new_game());

// Touch screens: the pad types for the player, and a tap on the terminal at a pause is a key.
const touch = window.matchMedia('(pointer: coarse)');
function show_pad() {
  pad.hidden = !touch.matches;
  // With the pad at hand the phone's own keyboard stays closed when the terminal is tapped.
  if (term.textarea) term.textarea.inputMode = touch.matches ? 'none' : 'text';
  fit.fit();
}
touch.addEventListener('change', show_pad);
show_pad();

const pad_keys = { erase: '\x7f', enter: '\r' };
for (const button of pad.querySelectorAll('button')) {
  // Keep the focus where it is, so a tap never opens the phone's keyboard.
  button.addEventListener('pointerdown', (event) => event.preventDefault());
  button.addEventListener('click', () => {
    const key = pad_keys[button.dataset.key] ?? button.dataset.key;
    if (button.id === 'pad-next' && game.state() !== 'pause') return;
    type(key);
  });
}

let tap = null;
screen.addEventListener('pointerdown', (event) => {
  tap = event.pointerType === 'touch' ? { x: event.clientX, y: event.clientY } : null;
});
screen.addEventListener('pointerup', (event) => {
  if (!tap || event.pointerType !== 'touch') return;
  const still = Math.abs(event.clientX - tap.x) < 10 && Math.abs(event.clientY - tap.y) < 10;
  tap = null;
  if (still && game.state() === 'pause') type('\r');
});

// For tests and tools: what the game has written, where it stands, and how many waits it has begun.
window.numeriad = Object.freeze({
  transcript: () => game.transcript(),
  state: () => game.state(),
  waits: () => game.waits(),
});

app.register_worker(); // app
app.new_game_control(() => new_game()); // app
new_game(true); // app: resumes the journaled game
