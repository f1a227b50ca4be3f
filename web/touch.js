// Touch on the terminal: a drag scrolls the story back and forth through xterm's public API and a fling
// keeps going a little; a short still touch is a tap; a long still touch selects the line under it. A drag
// is never a tap.
const still = 10; // px a tap or a long press may wander
const long_press = 550; // ms

export function touch_scrollback(term, screen, { on_tap, on_scroll, reduced_motion }) {
  let touch = null;
  let fling = 0; // the animation frame of a fling, 0 when none runs

  const row_height = () => {
    const rows = screen.querySelector('.xterm-screen');
    return rows ? rows.getBoundingClientRect().height / term.rows : 16;
  };

  function stop_fling() {
    const was = fling !== 0;
    cancelAnimationFrame(fling);
    fling = 0;
    return was;
  }

  // Scrolls by whole rows; what is left of a row is carried to the next move.
  function scroll_by(motion, pixels) {
    motion.carry += pixels;
    const lines = Math.trunc(motion.carry / motion.row);
    if (lines !== 0) {
      term.scrollLines(lines);
      motion.carry -= lines * motion.row;
      on_scroll();
    }
  }

  screen.addEventListener('touchstart', (event) => {
    if (event.touches.length !== 1) {
      touch = null;
      return;
    }
    const t = event.touches[0];
    const halted = stop_fling(); // a touch that stops a fling is no tap
    touch = { x: t.clientX, y: t.clientY, last: t.clientY, moved: halted, carry: 0, row: row_height(), samples: [] };
    touch.samples.push({ y: t.clientY, at: event.timeStamp });
    const started = touch;
    touch.timer = setTimeout(() => {
      if (touch !== started || touch.moved) return;
      touch.moved = true; // a long press selects; it is no tap
      const box = screen.querySelector('.xterm-screen').getBoundingClientRect();
      const row = Math.floor((started.y - box.top) / started.row);
      if (row >= 0 && row < term.rows) term.selectLines(term.buffer.active.viewportY + row, term.buffer.active.viewportY + row);
    }, long_press);
  });

  screen.addEventListener(
    'touchmove',
    (event) => {
      if (!touch || event.touches.length !== 1) return;
      const t = event.touches[0];
      if (Math.abs(t.clientX - touch.x) > still || Math.abs(t.clientY - touch.y) > still) touch.moved = true;
      event.preventDefault(); // the page itself does not move
      scroll_by(touch, touch.last - t.clientY); // a finger going up brings later lines
      touch.last = t.clientY;
      touch.samples.push({ y: t.clientY, at: event.timeStamp });
      while (touch.samples.length > 2 && event.timeStamp - touch.samples[0].at > 100) touch.samples.shift();
    },
    { passive: false },
  );

  screen.addEventListener('touchend', (event) => {
    if (!touch) return;
    const ended = touch;
    clearTimeout(ended.timer);
    touch = null;
    if (event.cancelable) event.preventDefault(); // no emulated mouse events: they would start a selection
    if (!ended.moved) {
      on_tap(event);
      return;
    }
    const first = ended.samples[0];
    const latest = ended.samples[ended.samples.length - 1];
    const span = latest.at - first.at;
    let speed = span > 0 ? (first.y - latest.y) / span : 0; // px per ms, positive towards later lines
    if (reduced_motion.matches || Math.abs(speed) < 0.3) return;
    // The fling slows down and stops within about a second.
    let before = performance.now();
    const began = before;
    const motion = { carry: 0, row: ended.row };
    const step = (now) => {
      const elapsed = now - before;
      before = now;
      speed *= 0.95 ** (elapsed / 16);
      scroll_by(motion, speed * elapsed);
      if (Math.abs(speed) < 0.05 || now - began > 1200) {
        fling = 0;
        return;
      }
      fling = requestAnimationFrame(step);
    };
    fling = requestAnimationFrame(step);
  });

  screen.addEventListener('touchcancel', () => {
    if (touch) clearTimeout(touch.timer);
    touch = null;
  });
}
