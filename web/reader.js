// The story for screen readers: a log region beside the terminal that gets the game's lines as they are
// read (spoken below), a run of lines read alike as one entry that says how many, a figure by its name,
// the question marked and read as words, one short word where the game waits at a pause, and the answer
// the game took read back. What the game does beside its lines (a
// figure drawn, a question, an answer, a pause) it is told by the game itself (web/game.js).
const kept = 200; // entries; the terminal keeps the whole story for the eyes

// The story read as words, not typography. A problem as the game prints it ("56 + 71 = ?!?!") is read
// "56 더하기 71은?": each sign by its name, a negative number with 마이너스, and the topic particle that
// the last number takes read aloud in Korean (은 after 일, 삼, 육, 칠, 팔, 십, 백, 천, 만, 영; 는 after
// 이, 사, 오, 구). Runs of ? and ! are said once, a run of dots is one ellipsis, and a line of dots or of
// dashes is named. The reading works on the text the game's events carry; it knows no text of the game.
const signs = { '+': '더하기', '-': '빼기', '*': '곱하기' };
const number_words = (n) => (n.startsWith('-') ? `마이너스 ${n.slice(1)}` : n);
const topic = (digits) => ('2459'.includes(digits.at(-1)) ? '는' : '은');

// "56 더하기 71은?" for a problem's line, or null when the line is no problem.
function problem_words(line) {
  const ends = line.match(/\s*=\s*(?:[?!]\s*)+$/);
  if (!ends) return null;
  const expression = line.slice(0, ends.index);
  const operand = /\s*(-?\d+)\s*([-+*])?/y;
  const words = [];
  for (let at = 0; ; ) {
    operand.lastIndex = at;
    const m = operand.exec(expression);
    if (!m) return null;
    at = operand.lastIndex;
    if (!m[2]) {
      if (at !== expression.length || words.length === 0) return null;
      return `${[...words, number_words(m[1])].join(' ')}${topic(m[1])}?`;
    }
    words.push(number_words(m[1]), signs[m[2]]);
  }
}

// A line of the story, or a question, as it is read.
export function spoken(line) {
  const problem = problem_words(line);
  if (problem) return problem;
  const bare = line.trim();
  if (/^[.…\s]+$/.test(bare)) return '말줄임표';
  if (/^[-=_~*─━·\s]+$/.test(bare) && bare.length > 2) return '구분선';
  return line
    .replace(/[?!]{2,}/g, (run) => (run.includes('?') ? '?' : '') + (run.includes('!') ? '!' : ''))
    .replace(/\.{2,}|…+/g, '…');
}

// An answer read back: a number as it is said.
const spoken_answer = (text) => (/^-\d+$/.test(text) ? number_words(text) : text);

export function story_reader(log) {
  let partial = ''; // the line being written, until its line break or the next wait
  let pending = []; // whole lines since the last wait, and { figure } where a figure was drawn
  let echo = ''; // the key typed at a pause, which the game echoes before its next line
  let echoed = ''; // that echo, once taken off the line it began
  let last = null; // the last line entry, and how many times its line came in a row
  let repeats = 1;

  let waiting = null; // the one "멈춤": at the end of the story while the game waits at a pause

  const add = (tag, text, kind) => {
    unmark();
    const entry = document.createElement(tag);
    entry.textContent = text;
    if (kind) entry.className = kind;
    log.append(entry);
    while (log.childElementCount > kept) log.firstElementChild.remove();
    last = null;
    return entry;
  };

  const unmark = () => {
    waiting?.remove();
    waiting = null;
  };

  // Story lines are paragraphs; what the page adds (a pause, an answer, a new game) is not. A line is
  // kept as it is read.
  function line(shown) {
    const text = spoken(shown);
    unmark();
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
      add('p', `질문: ${spoken(flush(text.endsWith('\n') ? text.slice(0, -1) : text))}`, 'question');
    },
    answer(text) {
      flush();
      add('div', `답: ${text === '' ? '(빈 줄)' : spoken_answer(text)}`, 'answer');
    },
    // Said once where the game waits, and gone once it goes on: the story reads as the story.
    pause() {
      flush();
      if (waiting) return;
      const keep = last;
      waiting = add('div', '멈춤', 'pause');
      last = keep; // a line said again after the pause is still a run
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
    // The game was taken back from another tab: its story goes on from where that tab left it.
    taken_back() {
      flush();
      add('div', '다른 탭에서 하던 곳부터 이어 합니다', 'divider');
    },
  };
}
