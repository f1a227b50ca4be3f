// Splits typed text into keys as a terminal delivers them: one character, or one whole escape sequence.
const escape = '\x1b';

// The keys in text, in order: an escape sequence (ESC [ ... final, ESC O x, or ESC and one character)
// is one key, so an arrow or a function key never counts as several; any other character is one key.
export function split_keys(text) {
  const chars = Array.from(text); // code points, so a character outside the BMP stays whole
  const keys = [];
  for (let i = 0; i < chars.length; ) {
    if (chars[i] !== escape || i + 1 === chars.length) {
      keys.push(chars[i++]);
      continue;
    }
    let end = i + 2;
    if (chars[i + 1] === '[') {
      while (end < chars.length) {
        const code = chars[end++].codePointAt(0);
        if (code >= 0x40 && code <= 0x7e) break;
      }
    } else if (chars[i + 1] === 'O' && end < chars.length) {
      end += 1;
    }
    keys.push(chars.slice(i, end).join(''));
    i = end;
  }
  return keys;
}
