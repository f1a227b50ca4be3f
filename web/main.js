// The page: the game started at once, its first lines shown as plain text until the terminal has loaded
// (terminal.js); the key guard, the pad, the state cue, the story for screen readers, the offer of a new
// game, the header's help and downloads, and window.numeriad once the terminal is up.
import * as app from './app.js'; // app: the service worker, the resumed game and the 새 게임 control
import { columns_of } from './game.js';
import { header_panels } from './header.js';
import { chosen_font, fallback_fonts, shipped_font } from './layout.js';
import { key_guard, offer_delay } from './keyguard.js';
import { story_reader } from './reader.js';

window.numeriad_page = true; // the page's scripts have loaded (notice.js tells the player when not)

const $ = (id) => document.getElementById(id);
const touch = window.matchMedia('(pointer: coarse)');
const reduced_motion = window.matchMedia('(prefers-reduced-motion: reduce)');

const ended = $('ended');
const new_game_button = $('new-game');
const pad = $('pad');
const pad_next = $('pad-next');
const cue = $('cue');
const focus_note = $('focus-note');
const restart = $('restart');
const reader = story_reader($('story'));
const panels = header_panels();
let game = null;
let failed = false;
let away = false; // another tab or window has the game (app.js): this one plays nothing
let term = null; // the terminal, once it has loaded

// What the game draws on: until the terminal is up, the game's own text as it comes, plain, and the bytes
// held for the terminal, which then takes them over. An answer being typed is shown by the terminal alone,
// so an ask waits for it (web/game.js).
const early = $('early');
early.style.fontFamily = `${shipped_font}, ${fallback_fonts}`;
let early_frame = 0;
let held = []; // the bytes written before the terminal was up
let terminal_up;
const screen = {
  write(bytes, text) {
    if (term) return term.write(bytes);
    held.push(bytes);
    if (!text) return;
    early.append(text);
    // The end of the story in view, as the terminal keeps it.
    early_frame ||= requestAnimationFrame(() => {
      early_frame = 0;
      if (early.textContent.length > 1 << 15) early.textContent = early.textContent.slice(-(1 << 14));
      early.scrollTop = early.scrollHeight;
    });
  },
  get cols() {
    return term ? term.cols : 0;
  },
  ready: new Promise((resolve) => (terminal_up = resolve)),
};

const guard = key_guard({
  state: () => game?.state() ?? 'ended', // no game yet while another tab has it
  has_selection: () => term?.hasSelection() ?? false,
  on_new_game: () => new_game(),
});

// The quiet cue outside the terminal's text: what the game waits for.
const cues = {
  keys: { pause: '▶ 아무 키나 누르세요', ask: '? 답을 입력하고 Enter', ended: '게임이 끝났습니다', running: '' },
  touch: { pause: '▶ 화면을 누르세요', ask: '? 답을 입력하세요', ended: '게임이 끝났습니다', running: '' },
};

let ready_timer = 0;
let last_state = 'running';
function on_state(state) {
  guard.state_changed(state);
  if ((last_state === 'pause' || last_state === 'ask') && state !== last_state) panels.under_way();
  last_state = state;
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

const on_output = (text) => reader.output(text);
const on_event = (event) => reader.event(event);

// Loading failures are told in Korean with a retry (notice.js); the terminal shows no developer's message.
function on_failure() {
  failed = true;
  ended.hidden = true;
  cue.textContent = '';
  window.numeriad_fail('load');
}

// A new game: the one before, ended or left, stays readable above a divider. With resume, the journaled
// game is taken up where it stood, its screen drawn by the game itself (app.js, game.js).
function new_game(resume = false) {
  if (away) return;
  if (game && !resume) {
    const divider = '────────── 새 게임 ──────────';
    screen.write(`\r\n\x1b[2m${divider}\x1b[0m\r\n\r\n`, `\n${divider}\n\n`);
    reader.new_game();
  }
  try {
    game = app.start_game(screen, { on_state, on_output, on_event, on_failure }, { resume }); // app: journaled, resumed on load
  } catch {
    game = { state: () => 'ended', type() {}, transcript: () => '', waits: () => 0, loaded: Promise.resolve() };
    on_failure();
  }
  on_state(game.state());
  term?.scrollToBottom();
  if (term && !touch.matches) term.focus();
}

// Everything typed reaches the game, told when it was given (`at`, an event's timeStamp; now when not
// known), so that what the kit drops as typed ahead is dropped however late the browser hands it over;
// what the game took as an answer it tells the story itself.
function type(text, at = performance.now()) {
  const state = game.state();
  if (state === 'ended') return;
  if (game.type(text, at) && state === 'pause') reader.paused_by(text);
}

new_game_button.addEventListener('click', () => {
  if (guard.offer_ready()) new_game();
});

// Touch screens: the pad types for the player, a tap on the story at a pause is a key.
function show_pad() {
  pad.hidden = !touch.matches;
  document.body.classList.toggle('touch', touch.matches);
  new_game_button.textContent = touch.matches ? '새 게임 시작하기' : '새 게임 (Enter)';
  if (game) show_state(game.state());
}
touch.addEventListener('change', show_pad);
show_pad();
// The early text in the terminal's font and size, once the pad has its place.
$('column').style.setProperty('--cell', `${chosen_font()}px`);
early.style.fontSize = `${chosen_font()}px`;

const pad_keys = { erase: '\x7f', enter: '\r' };
for (const button of pad.querySelectorAll('button')) {
  // Keep the focus where it is, so a tap never opens the phone's keyboard.
  button.addEventListener('pointerdown', (event) => event.preventDefault());
  button.addEventListener('click', (event) => {
    const key = pad_keys[button.dataset.key] ?? button.dataset.key;
    if (button === pad_next && game.state() !== 'pause') return;
    type(key, event.timeStamp);
  });
}
const on_tap = (event) => {
  if (game.state() === 'pause') type('\r', event.timeStamp);
};
early.addEventListener('click', on_tap);

// The keys the terminal would give for a key event, for the moments before it is up.
const early_keys = { Enter: '\r', Backspace: '\x7f', Escape: '\x1b' };
const key_text = (event) =>
  event.ctrlKey || event.metaKey || event.altKey || event.isComposing ? '' : (early_keys[event.key] ?? (event.key.length <= 2 ? event.key : ''));

// Focus: a key pressed anywhere outside another control goes to the game, and a click outside a control
// brings the keys back; while the terminal has not got them, the page says so.
const control = (element) =>
  element instanceof Element && element.closest('button, a, input, select, textarea, [contenteditable], dialog');
document.addEventListener('keydown', (event) => {
  if ((term && event.target === term.textarea) || control(event.target) || failed) return;
  if (!term) {
    const text = key_text(event);
    if (guard.allow(event) && text) {
      event.preventDefault();
      type(text, event.timeStamp);
    }
    return;
  }
  term.focus(); // the key's own text input now goes to the terminal
  if (event.key === 'Enter') {
    // Enter has no text input of its own: it is taken here, through the same guard.
    event.preventDefault();
    if (guard.allow(event)) type('\r', event.timeStamp);
  }
});
document.addEventListener('keyup', (event) => term || guard.allow(event));
document.addEventListener('click', (event) => {
  if (!term || control(event.target) || failed || touch.matches || String(window.getSelection()) !== '') return;
  term.focus();
});
const show_focus = () => {
  focus_note.hidden = !term || touch.matches || failed || panels.dialog_open() || document.activeElement === term.textarea;
};

// The terminal takes over what was drawn so far once it has loaded, after the game's first lines are up.
async function take_terminal() {
  const { open_terminal } = await import('./terminal.js');
  term = await open_terminal({ guard, type, on_tap, touch, reduced_motion, columns_of });
  for (const bytes of held) term.write(bytes);
  held = null;
  cancelAnimationFrame(early_frame);
  term.write('', () => requestAnimationFrame(() => early.remove()));
  terminal_up();
  term.scrollToBottom();
  if (!touch.matches) term.focus();
  term.textarea.addEventListener('focus', show_focus);
  // Focus gone to another control is told at once; focus let go of (to the page itself) after the blur.
  document.addEventListener('focusin', show_focus);
  term.textarea.addEventListener('blur', () => setTimeout(show_focus));
  show_focus();

  // app: the service worker, once the page has fetched all its files: it keeps those copies.
  app.register_worker();

  // For tests and tools: what the game has written, where it stands, and how many waits it has begun.
  window.numeriad = Object.freeze({
    transcript: () => game.transcript(),
    state: () => game.state(),
    waits: () => game.waits(),
  });
}

app.new_game_control(() => new_game()); // app
// app: the game is this tab's, or another's until this one takes it over; a game taken up again here
// replaces what the terminal showed of it.
app.one_game({
  play() {
    away = false;
    if (game) {
      game.stop();
      term?.reset();
      reader.taken_back();
    }
    const first = !game;
    new_game(true); // resumes the journaled game
    // The first lines drawn, the terminal loads: in a later task, so they are painted first.
    if (first) {
      game.loaded
        .then(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve))))
        .then(take_terminal)
        .catch(() => failed || on_failure());
    }
  },
  stop() {
    away = true;
    game?.stop();
    cue.textContent = '';
  },
});
