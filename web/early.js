// The story drawn as plain text while the terminal is still loading, so a slow phone shows the game's first
// lines at once. It reads what the game writes as a terminal would (line breaks, a carriage return, a
// backspace, the line editor's cursor moves and clears; other sequences are dropped) into rows of cells, and
// shows the rows that fit. The terminal takes the same bytes over when it is up.
import { wcwidth } from './widths.js';

export function early_screen(element) {
  const decoder = new TextDecoder('utf-8');
  const rows = [[]]; // each row: its cells, a wide character followed by an empty one
  let row = 0;
  let col = 0;
  let cols = 0; // measured at the first write
  let height = 0; // rows that fit
  let sequence = ''; // an escape sequence not yet ended
  let frame = 0;

  // The columns and rows of the terminal's cell, as the terminal's own measure will find them.
  function measure() {
    const probe = document.createElement('span');
    probe.textContent = 'W'.repeat(32);
    element.append(probe);
    const cell = probe.getBoundingClientRect();
    probe.remove();
    const box = element.getBoundingClientRect();
    const width = cell.width / 32 || 8;
    cols = Math.max(2, Math.floor((box.width - 14) / width)); // the terminal keeps room for its scrollbar
    height = Math.max(1, Math.floor(box.height / (parseFloat(getComputedStyle(element).lineHeight) || 16)));
  }

  const line = () => (rows[row] ??= []);
  function put(text) {
    const w = wcwidth(text.codePointAt(0));
    if (w === 0) return;
    if (col + w > cols) {
      row += 1;
      col = 0;
    }
    const cells = line();
    while (cells.length < col) cells.push(' ');
    cells[col] = text;
    if (w === 2) cells[col + 1] = '';
    col += w;
  }

  // A finished escape sequence: the moves and the clear the line editor uses; the rest draws nothing.
  function control(seq) {
    const csi = /^\x1b\[(\d*)([A-Za-z])$/.exec(seq);
    if (!csi) return;
    const n = Number(csi[1] || 1);
    if (csi[2] === 'A') row = Math.max(0, row - n);
    else if (csi[2] === 'C') col = Math.min(cols - 1, col + n);
    else if (csi[2] === 'K') line().length = Math.min(line().length, col);
  }

  function draw() {
    frame = 0;
    const last = Math.max(row + 1, rows.length);
    const shown = rows.slice(Math.max(0, last - height), last);
    element.textContent = shown.map((cells) => cells.join('')).join('\n');
  }

  return {
    cols: () => {
      if (cols === 0) measure();
      return cols;
    },
    size: () => {
      if (cols === 0) measure();
      return { cols, rows: height };
    },
    write(bytes) {
      if (cols === 0) measure();
      for (const c of decoder.decode(bytes, { stream: true })) {
        if (sequence) {
          sequence += c;
          // A CSI ends at its final byte; anything else ends at its second character or at BEL/ST.
          const csi = sequence[1] === '[';
          if ((csi && sequence.length > 2 && c >= '@' && c <= '~') || (!csi && sequence[1] !== ']') || c === '\x07') {
            control(sequence);
            sequence = '';
          } else if (sequence.length > 256) sequence = '';
        } else if (c === '\x1b') sequence = c;
        else if (c === '\n') {
          row += 1; // the terminal turns a line feed into a new line
          col = 0;
        } else if (c === '\r') col = 0;
        else if (c === '\b') col = Math.max(0, col - 1);
        else put(c);
      }
      if (rows.length > 4 * height + 200) {
        const drop = rows.length - 2 * height;
        rows.splice(0, drop);
        row -= drop;
      }
      frame ||= requestAnimationFrame(draw);
    },
    // The terminal has drawn: the plain text goes.
    remove() {
      cancelAnimationFrame(frame);
      element.remove();
    },
  };
}
