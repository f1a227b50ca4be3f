// The terminal the story is drawn in, loaded once the game's first lines are up: xterm drawing characters as
// wide as the game's line editor counts them, its size and font (layout.js), its touch scrollback, the key
// guard, the "맨 끝으로" and copy controls, and where the keys go.
import { Terminal } from './xterm.mjs';
import { FitAddon } from './addon-fit.mjs';
import { chosen_font, fallback_fonts, shipped_font, terminal_layout } from './layout.js';
import { touch_scrollback } from './touch.js';

const $ = (id) => document.getElementById(id);

// The stylesheet the terminal's elements need, loaded with it rather than before the page's first paint.
function stylesheet(href) {
  return new Promise((resolve) => {
    const link = Object.assign(document.createElement('link'), { rel: 'stylesheet', href });
    link.addEventListener('load', resolve);
    link.addEventListener('error', resolve); // the terminal still works, only its look is off
    document.head.append(link);
  });
}

// An xterm.js Unicode provider of the columns columns_of(code) gives; a character of no column joins the one
// before it.
function widths_provider(columns_of) {
  return {
    version: 'numeriad',
    wcwidth: columns_of,
    charProperties(code, preceding) {
      let width = columns_of(code);
      let join = width === 0 && preceding !== 0;
      if (join) {
        const before = (preceding >> 1) & 3;
        if (before === 0) join = false;
        else if (before > width) width = before;
      }
      return (width << 1) | (join ? 1 : 0);
    },
  };
}

// Opens the terminal in #terminal. The page (main.js) gives what it already does without one: the key
// guard, `type` for what the player types, `on_tap` for a tap at a pause, and columns_of(code), the columns
// of a character as the game counts them. Resolves with the terminal once it has been opened and sized.
export async function open_terminal({ guard, type, on_tap, touch, reduced_motion, columns_of }) {
  await stylesheet('xterm.css');
  Terminal.strings.promptLabel = '게임 입력';
  const term = new Terminal({
    allowProposedApi: true, // the game's widths
    convertEol: true,
    cursorBlink: !reduced_motion.matches,
    // A touch screen never focuses the terminal (its keyboard stays closed), so its caret is drawn solid
    // where the answer goes rather than as the outline of a terminal that has lost the keys.
    cursorInactiveStyle: touch.matches ? 'block' : 'outline',
    scrollback: 5000,
    fontSize: chosen_font(),
    // The shipped font first, so the grid holds where the system has no Korean monospace font. Until it has
    // loaded the terminal measures its cells by the others, and again once it has.
    fontFamily: document.fonts.check(`16px ${shipped_font}`, '가A') ? `${shipped_font}, ${fallback_fonts}` : fallback_fonts,
    theme: { background: '#101418', foreground: '#e6e6e6', cursor: '#f0c674', cursorAccent: '#101418' },
  });
  const fit = new FitAddon();
  term.loadAddon(fit);
  term.unicode.register(widths_provider(columns_of));
  term.unicode.activeVersion = 'numeriad';
  reduced_motion.addEventListener('change', () => (term.options.cursorBlink = !reduced_motion.matches));

  const screen = $('terminal');
  term.open(screen);
  // xterm draws no cursor until it has had the focus or a key, and a touch screen gives it neither (the pad
  // types for the player): a switch to the other screen and straight back, which changes nothing else,
  // shows it from the start.
  term.write('\x1b[?1047h\x1b[?1047l');
  const layout = terminal_layout(term, fit, { column: $('column'), smaller: $('smaller'), larger: $('larger') });
  layout.apply(); // sized before the story so far is written into it, so that it is not drawn twice
  document.fonts.load(`16px ${shipped_font}`, '가A').then((faces) => {
    if (faces.length === 0 || term.options.fontFamily.startsWith(shipped_font)) return;
    term.options.fontFamily = `${shipped_font}, ${fallback_fonts}`;
    layout.apply();
  }, () => {});

  term.attachCustomKeyEventHandler((event) => guard.allow(event));
  // xterm hands over composed text whole, so Hangul from an input method arrives as syllables, never jamo.
  term.onData(type);

  // New output brings the view back to the end; while scrolled up, a button leads there.
  const to_end = $('to-end');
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
  const copy = $('copy');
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

  touch_scrollback(term, screen, { on_tap, on_scroll: update_to_end, reduced_motion });

  // With the pad at hand the phone's own keyboard stays closed when the terminal is tapped.
  const touch_changed = () => {
    term.textarea.inputMode = touch.matches ? 'none' : 'text';
    term.options.cursorInactiveStyle = touch.matches ? 'block' : 'outline';
    layout.apply();
  };
  touch.addEventListener('change', touch_changed);
  term.textarea.inputMode = touch.matches ? 'none' : 'text';
  return term;
}
