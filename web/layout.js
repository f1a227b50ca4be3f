// The terminal's size: a font that follows the window on every resize and rotation, times the player's own
// step (smaller, larger; remembered across visits), and a column of at most about eighty cells.
const stored = 'numeriad.font-step';

// The shipped font first, so the grid holds where the system has no Korean monospace font.
export const shipped_font = '"Numeriad Mono"';
export const fallback_fonts =
  '"D2Coding", "Nanum Gothic Coding", "NanumGothicCoding", "Noto Sans Mono CJK KR", "DejaVu Sans Mono", Menlo, Consolas, monospace';
const steps = { min: -4, max: 6 };

// The font size the window itself asks for: small phones keep 13 px, a desktop grows up to 28 px; an upright
// screen gives fewer columns, for it has rows to spare.
export function window_font(width, height) {
  const across = width / (height > width ? 44 : 64);
  return Math.max(13, Math.min(28, Math.floor(Math.min(across, height / 36))));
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
  return Math.max(9, Math.round(window_font(window.innerWidth, window.innerHeight) * 1.1 ** step));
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
