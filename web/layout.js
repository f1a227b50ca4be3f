// The terminal's size: a font that fits the story's longest line where the window is wide enough, never
// under 16 px on a touch screen, times the player's own step (smaller, larger; remembered across visits),
// and a column of that line's width (style.css). The font and the layout follow the window's width and the
// way it is held, not the height a keyboard or a browser's bar leaves visible.
const stored = 'numeriad.font-step';

// The shipped font first, so the grid holds where the system has no Korean monospace font.
export const shipped_font = '"Numeriad Mono"';
export const fallback_fonts =
  '"D2Coding", "Nanum Gothic Coding", "NanumGothicCoding", "Noto Sans Mono CJK KR", "DejaVu Sans Mono", Menlo, Consolas, monospace';
const steps = { min: -4, max: 6 };

// The columns of the story's longest line (77) after the echo of a key that ended a pause before it.
export const longest_line = 78;
// The terminal's own scrollbar, which the fit leaves room for.
const scrollbar = 14;

// The font size the window itself asks for, given the width the terminal may take and the window's height:
// the longest line whole where it fits, up to 28 px, with rows to spare; a touch screen never under 16 px
// (its longest lines wrap instead), a desktop window never under 13. A column is half the font size.
export function window_font(room, height, touch) {
  const fits = Math.floor(room / (longest_line / 2));
  return Math.max(touch ? 16 : 13, Math.min(28, fits, Math.floor(height / 36)));
}

// The window's width and the height it has had at that width: a keyboard or a browser's bar makes it
// shorter for a while, never narrower, so neither turns the layout nor shrinks the font; a rotation or a
// new width starts afresh. Sets the page's data-orientation, which the layout follows (style.css).
let shape = null;
export function window_shape() {
  const { innerWidth: width, innerHeight: height } = window;
  if (!shape || shape.width !== width) shape = { width, height };
  else shape.height = Math.max(shape.height, height);
  const orientation = shape.width > shape.height ? 'landscape' : 'portrait';
  const root = document.documentElement;
  if (root.dataset.orientation !== orientation) root.dataset.orientation = orientation;
  return shape;
}
window_shape();
window.addEventListener('resize', window_shape);

const coarse = window.matchMedia('(pointer: coarse)');

// The width the terminal may take: the window's, less the pad where it stands beside the story, the
// column's gutters and the scrollbar.
function terminal_room(width) {
  let room = width - scrollbar;
  const pad = document.getElementById('pad');
  if (pad && !pad.hidden && getComputedStyle(pad.parentElement).flexDirection === 'row') room -= pad.offsetWidth;
  const column = document.getElementById('column');
  if (column) {
    const style = getComputedStyle(column);
    room -= parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
  }
  return room;
}

function stored_step() {
  try {
    return Math.max(steps.min, Math.min(steps.max, Number(localStorage.getItem(stored)) || 0));
  } catch {
    return 0; // storage refused
  }
}

// The font size for this window and the player's step.
export function chosen_font(step = stored_step()) {
  const { width, height } = window_shape();
  return Math.max(9, Math.round(window_font(terminal_room(width), height, coarse.matches) * 1.1 ** step));
}

export function terminal_layout(term, fit, { column, smaller, larger }) {
  let step = stored_step();
  const size = () => chosen_font(step);

  function apply() {
    const font = size();
    column.style.setProperty('--cell', `${font}px`);
    const at_end = term.buffer.active.viewportY >= term.buffer.active.baseY;
    if (term.options.fontSize !== font) term.options.fontSize = font;
    fit.fit();
    if (at_end) term.scrollToBottom(); // the question stays on screen through a rotation
    smaller.disabled = step <= steps.min;
    larger.disabled = step >= steps.max;
  }

  function change(by) {
    step = Math.max(steps.min, Math.min(steps.max, step + by));
    try {
      localStorage.setItem(stored, String(step));
    } catch {
      // a private window may refuse storage; the size still changes for this visit
    }
    apply();
  }

  smaller.addEventListener('click', () => change(-1));
  larger.addEventListener('click', () => change(1));
  window.addEventListener('resize', apply);
  new ResizeObserver(apply).observe(column);
  return { apply, size };
}
