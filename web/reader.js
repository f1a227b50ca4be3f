// The story for screen readers: a log region beside the terminal that gets the game's lines, a run of
// identical lines as one entry that says how many, a figure by its name, the question marked, a short
// word at each pause and the answer the game took read back. What the game does beside its lines (a
// figure drawn, a question, an answer, a pause) it is told by the game itself (web/game.js).
const kept = 200; // entries; the terminal keeps the whole story for the eyes

export function story_reader(log) {
  let partial = ''; // the line being written, until its line break or the next wait
  let pending = []; // whole lines since the last wait, and { figure } where a figure was drawn
  let echo = ''; // the key typed at a pause, which the game echoes before its next line
  let echoed = ''; // that echo, once taken off the line it began
  let last = null; // the last line entry, and how many times its line came in a row
  let repeats = 1;

  const add = (tag, text, kind) => {
    const entry = document.createElement(tag);
    entry.textContent = text;
    if (kind) entry.className = kind;
    log.append(entry);
    while (log.childElementCount > kept) log.firstElementChild.remove();
    last = null;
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

  const end_line = () => {
    if (partial.trim() !== '') pending.push(partial);
    partial = '';
  };

  // The lines since the last wait. At a question, its own line is left to its entry; the question as the
  // story tells it, which is the line without the echo of the key that answered the pause before it.
  function flush(question = null) {
    end_line();
    const lines = pending;
    pending = [];
    if (question !== null) {
      while (lines.length > 0 && typeof lines.at(-1) === 'string' && lines.at(-1).trim() === '') lines.pop();
      const shown = lines.at(-1);
      if (shown === question || (echoed && typeof shown === 'string' && question === echoed + shown)) {
        question = lines.pop();
      }
    }
    for (const item of lines) {
      if (typeof item !== 'string') add('p', `그림: ${item.figure}`, 'figure');
      else if (item.trim() !== '') line(item);
    }
    return question;
  }

  const events = {
    figure(name) {
      end_line();
      pending.push({ figure: name });
    },
    question(text) {
      add('p', `질문: ${flush(text.endsWith('\n') ? text.slice(0, -1) : text)}`, 'question');
    },
    answer(text) {
      flush();
      add('div', `답: ${text === '' ? '(빈 줄)' : text}`, 'answer');
    },
    pause() {
      flush();
      add('div', '멈춤', 'pause');
    },
    game() {},
  };

  return {
    // The game's own output, as it comes.
    output(text) {
      if (echo && text.startsWith(echo)) {
        text = text.slice(echo.length);
        echoed = echo;
      }
      echo = '';
      const parts = (partial + text).split('\n');
      partial = parts.pop();
      pending.push(...parts);
    },
    // What the game does: { kind, text } as web/game.js tells it.
    event({ kind, text }) {
      events[kind]?.(text);
    },
    ended() {
      flush();
      add('div', '게임이 끝났습니다.', 'ended');
    },
    // The key that answered a pause, whose echo is no story.
    paused_by(key) {
      echo = key === '\r' ? '' : key;
      echoed = '';
    },
    new_game() {
      add('div', '새 게임', 'divider');
    },
  };
}
