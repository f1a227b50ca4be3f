// The story for screen readers: a log region beside the terminal that gets the game's lines, a run of
// identical lines as one entry that says how many, a figure by its name, the question marked, a short
// word at each pause and the answer the player gave read back.
import { figure_at } from './figures.js';

const kept = 200; // entries; the terminal keeps the whole story for the eyes

export function story_reader(log) {
  let partial = ''; // the line being written, until its line break or the next wait
  let pending = []; // whole lines since the last wait
  let echo = ''; // the key typed at a pause, which the game echoes before its next line
  let last = null; // the last line entry, and how many times its line came in a row
  let repeats = 1;

  const add = (tag, text, kind) => {
    const entry = document.createElement(tag);
    entry.textContent = text;
    if (kind) entry.className = kind;
    log.append(entry);
    while (log.childElementCount > kept) log.firstElementChild.remove();
    return entry;
  };

  // Story lines are paragraphs; what the page adds (a pause, an answer, a new game) is not.
  function line(text) {
    if (last && last.dataset.line === text && last === log.lastElementChild) {
      repeats += 1;
      last.textContent = `${text} (${repeats}줄 반복)`;
      return;
    }
    last = add('p', text);
    last.dataset.line = text;
    repeats = 1;
  }

  function flush(question) {
    const lines = pending;
    if (partial.trim() !== '') lines.push(partial);
    pending = [];
    partial = '';
    let ask = null;
    if (question) {
      while (lines.length > 0 && lines[lines.length - 1].trim() === '') lines.pop();
      ask = lines.pop() ?? null;
    }
    for (let i = 0; i < lines.length; ) {
      const figure = figure_at(lines, i);
      if (figure) {
        add('p', `그림: ${figure.name}`, 'figure');
        last = null;
        i += figure.length;
        continue;
      }
      if (lines[i].trim() !== '') line(lines[i]);
      i += 1;
    }
    if (ask !== null) {
      add('p', `질문: ${ask}`, 'question');
      last = null;
    }
  }

  return {
    // The game's own output, as it comes.
    output(text) {
      if (echo && text.startsWith(echo)) text = text.slice(echo.length);
      echo = '';
      const parts = (partial + text).split('\n');
      partial = parts.pop();
      pending.push(...parts);
    },
    // The game now waits: for a key at a pause, for a line at an ask.
    wait(kind) {
      flush(kind === 'ask');
      if (kind === 'pause') {
        add('div', '멈춤', 'pause');
        last = null;
      }
    },
    ended() {
      flush(false);
      add('div', '게임이 끝났습니다.', 'ended');
      last = null;
    },
    // The key that answered a pause (its echo is no story), and the line that answered an ask.
    paused_by(key) {
      echo = key === '\r' ? '' : key;
    },
    answered(text) {
      add('div', `답: ${text === '' ? '(빈 줄)' : text}`, 'answer');
      last = null;
    },
    new_game() {
      add('div', '새 게임', 'divider');
      last = null;
    },
  };
}
