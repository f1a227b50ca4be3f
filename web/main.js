// The page: the terminal, its size and its touch scrollback, the key guard, the pad, the state cue, the story
// for screen readers, the offer of a new game, and window.numeriad.
import * as app from './app.js'; // app: the service worker, the resumed game and the 새 게임 control; first, so the module compiles while the terminal loads
import { Terminal } from './xterm.mjs';
import { FitAddon } from './addon-fit.mjs';
import { Unicode11Addon } from './addon-unicode11.mjs';
import { chosen_font, terminal_layout } from './layout.js';
import { touch_scrollback } from './touch.js';
import { key_guard, offer_delay } from './keyguard.js';
import { story_reader } from './reader.js';
import { use_widths } from './widths.js'; // widths: the terminal's editor's table

window.numeriad_page = true; // the page's scripts have loaded (notice.js tells the player when not)

const $ = (id) => document.getElementById(id);
const touch = window.matchMedia('(pointer: coarse)');
const reduced_motion = window.matchMedia('(prefers-reduced-motion: reduce)');
// The shipped font first, so the grid holds where the system has no Korean monospace font. The terminal
// starts at once with the others and measures its cells again when the shipped one has loaded.
const fallback = '"D2Coding", "Nanum Gothic Coding", "NanumGothicCoding", "Noto Sans Mono CJK KR", "DejaVu Sans Mono", Menlo, Consolas, monospace';
const shipped = '"Numeriad Mono"';

Terminal.strings.promptLabel = '게임 입력';
const term = new Terminal({
  allowProposedApi: true, // the unicode11 width tables
  convertEol: true,
  cursorBlink: !reduced_motion.matches,
  scrollback: 5000,
  fontSize: chosen_font(),
  fontFamily: document.fonts.check(`16px ${shipped}`, '가A') ? `${shipped}, ${fallback}` : fallback,
  theme: { background: '#101418', foreground: '#e6e6e6', cursor: '#f0c674', cursorAccent: '#101418' },
});
const fit = new FitAddon();
term.loadAddon(fit);
term.loadAddon(new Unicode11Addon());
term.unicode.activeVersion = '11'; // a Hangul syllable takes two columns, as on a terminal
reduced_motion.addEventListener('change', () => (term.options.cursorBlink = !reduced_motion.matches));
use_widths(term); // widths: the columns the game's line editor counts, from the same Unicode data

const screen = $('terminal');
term.open(screen);
const layout = terminal_layout(term, fit, { column: $('column'), smaller: $('smaller'), larger: $('larger') });
document.fonts.load(`16px ${shipped}`, '가A').then((faces) => {
  if (faces.length === 0 || term.options.fontFamily.startsWith(shipped)) return;
  term.options.fontFamily = `${shipped}, ${fallback}`;
  layout.apply();
}, () => {});

const ended = $('ended');
const new_game_button = $('new-game');
const pad = $('pad');
const pad_next = $('pad-next');
const cue = $('cue');
const to_end = $('to-end');
const copy = $('copy');
const focus_note = $('focus-note');
const restart = $('restart');
const reader = story_reader($('story'));
let game = null;
let failed = false;
let answer = ''; // the line being typed at an ask, read back once it is entered

const guard = key_guard({
  state: () => game.state(),
  has_selection: () => term.hasSelection(),
  on_new_game: () => new_game(),
});
term.attachCustomKeyEventHandler((event) => guard.allow(event));

// The quiet cue outside the terminal's text: what the game waits for.
const cues = {
  keys: { pause: '▶ 아무 키나 누르세요', ask: '? 답을 입력하고 Enter', ended: '게임이 끝났습니다', running: '' },
  touch: { pause: '▶ 화면이나 ‘다음’을 누르세요', ask: '? 패드로 답을 입력하세요', ended: '게임이 끝났습니다', running: '' },
};

let ready_timer = 0;
function on_state(state) {
  guard.state_changed(state);
  if (state === 'pause' || state === 'ask') reader.wait(state);
  if (state === 'ended' && !failed) reader.ended();
  show_state(state);
  clearTimeout(ready_timer);
  if (state === 'ended') {
    new_game_button.setAttribute('aria-disabled', 'true');
    ready_timer = setTimeout(() => new_game_button.removeAttribute('aria-disabled'), offer_delay);
  }
}

// The cue, the pad and the offer for a state.
function show_state(state) {
  if (state !== 'running') {
    cue.dataset.state = state;
    cue.textContent = failed ? '' : cues[touch.matches ? 'touch' : 'keys'][state];
    // "다음" does something only at a pause; while the game runs on it keeps its last state.
    pad_next.disabled = state !== 'pause';
    for (const button of pad.querySelectorAll('button:not(#pad-next)')) button.disabled = state === 'ended';
  }
  ended.hidden = state !== 'ended' || failed;
  // While a game is on, the app's 새 게임 starts over; once it has ended, the offer below the story does.
  restart.hidden = state === 'ended' || failed;
}

function on_output(text) {
  reader.output(text);
}

// Loading failures are told in Korean with a retry (notice.js); the terminal shows no developer's message.
function on_failure() {
  failed = true;
  ended.hidden = true;
  window.numeriad_fail('load');
}

// A new game: the one before, ended or left, stays readable above a divider. With resume, the journaled
// game is taken up where it stood, its screen drawn by the game itself (app.js, game.js).
function new_game(resume = false) {
  if (game) {
    term.write('\r\n\x1b[2m────────── 새 게임 ──────────\x1b[0m\r\n\r\n');
    reader.new_game();
  }
  answer = '';
  try {
    game = app.start_game(term, { on_state, on_output, on_failure }, { resume }); // app: journaled, resumed on load
  } catch {
    game = { state: () => 'ended', type() {}, transcript: () => '', waits: () => 0 };
    on_failure();
  }
  on_state(game.state());
  term.scrollToBottom();
  if (!touch.matches) term.focus();
}

// Everything typed reaches the game; the page keeps the line typed at an ask, to read it back.
function type(text) {
  const state = game.state();
  if (state === 'ended') return;
  if (state === 'pause') reader.paused_by(text);
  if (state === 'ask') {
    for (const c of text) {
      if (c === '\r') {
        reader.answered(answer);
        answer = '';
      } else if (c === '\x7f' || c === '\b') answer = Array.from(answer).slice(0, -1).join('');
      else if (c >= ' ') answer += c;
    }
  }
  game.type(text);
}

// xterm hands over composed text whole, so Hangul from an input method arrives as syllables, never jamo.
term.onData(type);
new_game_button.addEventListener('click', () => {
  if (guard.offer_ready()) new_game();
});

// New output brings the view back to the end; while scrolled up, a button leads there.
const update_to_end = () => {
  to_end.hidden = term.buffer.active.viewportY >= term.buffer.active.baseY;
};
term.onWriteParsed(() => {
  term.scrollToBottom();
  update_to_end();
});
term.onScroll(update_to_end);
to_end.addEventListener('click', () => {
  term.scrollToBottom();
  update_to_end();
  if (!touch.matches) term.focus();
});

// A selection is copied with Ctrl+C or Cmd+C (keyguard.js); on a touch screen, with a button.
term.onSelectionChange(() => (copy.hidden = !term.hasSelection() || !touch.matches));
for (const button of [copy, to_end]) button.addEventListener('pointerdown', (event) => event.preventDefault());
copy.addEventListener('click', async () => {
  try {
    await navigator.clipboard.writeText(term.getSelection());
  } catch {
    // a browser without the clipboard API: the selection stays, for the system's own copy
  }
  term.clearSelection();
});

// Touch screens: the pad types for the player, a tap on the terminal at a pause is a key, a drag scrolls.
function show_pad() {
  pad.hidden = !touch.matches;
  document.body.classList.toggle('touch', touch.matches);
  // With the pad at hand the phone's own keyboard stays closed when the terminal is tapped.
  if (term.textarea) term.textarea.inputMode = touch.matches ? 'none' : 'text';
  new_game_button.textContent = touch.matches ? '새 게임 시작하기' : '새 게임 (Enter)';
  if (game) {
    show_state(game.state());
    layout.apply();
  } // at load, the terminal's resize observer fits it in the first frame
}
touch.addEventListener('change', show_pad);
show_pad();

const pad_keys = { erase: '\x7f', enter: '\r' };
for (const button of pad.querySelectorAll('button')) {
  // Keep the focus where it is, so a tap never opens the phone's keyboard.
  button.addEventListener('pointerdown', (event) => event.preventDefault());
  button.addEventListener('click', () => {
    const key = pad_keys[button.dataset.key] ?? button.dataset.key;
    if (button === pad_next && game.state() !== 'pause') return;
    type(key);
  });
}

touch_scrollback(term, screen, {
  on_tap: () => {
    if (game.state() === 'pause') type('\r');
  },
  on_scroll: update_to_end,
  reduced_motion,
});

// Focus: a key pressed anywhere outside another control goes to the game, and a click outside a control
// brings the keys back; while the terminal has not got them, the page says so.
const control = (element) => element instanceof Element && element.closest('button, a, input, select, textarea, [contenteditable]');
document.addEventListener('keydown', (event) => {
  if (event.target === term.textarea || control(event.target) || failed) return;
  term.focus(); // the key's own text input now goes to the terminal
  if (event.key === 'Enter') {
    // Enter has no text input of its own: it is taken here, through the same guard.
    event.preventDefault();
    if (guard.allow(event)) type('\r');
  }
});
document.addEventListener('click', (event) => {
  if (control(event.target) || failed || touch.matches || String(window.getSelection()) !== '') return;
  term.focus();
});
const show_focus = () => {
  focus_note.hidden = touch.matches || failed || document.activeElement === term.textarea;
};
term.textarea.addEventListener('focus', show_focus);
term.textarea.addEventListener('blur', () => setTimeout(show_focus));

// For tests and tools: what the game has written, where it stands, and how many waits it has begun.
window.numeriad = Object.freeze({
  transcript: () => game.transcript(),
  state: () => game.state(),
  waits: () => game.waits(),
});

app.register_worker(); // app
app.new_game_control(() => new_game()); // app
new_game(true); // app: resumes the journaled game
show_focus();
