// The page as an app: its service worker, the journal that resumes a game after a reload, the 새 게임
// control and the status line under the title.
import { start_game as start_module_game } from './game.js';
import { open_journal } from './journal.js';

const status = () => document.getElementById('app-status');
const say = (text) => {
  const line = status();
  if (line) line.textContent = text;
};

// The site's files kept by the service worker (web/sw.js), so the page loads and plays offline; a new
// build's worker replaces the old files, and the player is told the new version comes with the next load.
export function register_worker() {
  if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
  const had_worker = Boolean(navigator.serviceWorker.controller);
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (had_worker) say('새 버전을 받았습니다. 페이지를 다시 불러오면 새 버전으로 합니다.');
  });
  const register = () => navigator.serviceWorker.register('sw.js').catch(() => {});
  if (document.readyState === 'complete') register();
  else addEventListener('load', register, { once: true });
}

let journal = null;
function the_journal() {
  try {
    journal ??= open_journal();
  } catch {
    journal = null; // no storage on this page: games are not resumed
  }
  return journal;
}

// Starts a game on screen, as web/game.js does, journaled; with resume, the journaled game is taken up
// where it stood, or, when its journal does not replay, a new game starts with a one-line note. A module
// that cannot be loaded is the page's to tell (on_failure).
export function start_game(screen, { on_state, on_output, on_event, on_failure }, { resume = false } = {}) {
  const on_note = () => {
    const note = '저장된 게임을 이어 할 수 없어 새 게임을 시작합니다.';
    screen.write(`[${note}]\r\n`, `[${note}]\n`);
    delete status()?.dataset.loading;
    say(note);
  };
  const game = start_module_game(screen, {
    on_state,
    on_output,
    on_event,
    on_failure,
    on_note,
    journal: the_journal(),
    resume,
  });
  game.loaded.then(() => {
    if (game.resumed()) say('저장된 곳에서 이어 합니다. 진행 상황은 이 기기에 저장됩니다.');
    else if (status()?.dataset.loading !== undefined) say('진행 상황은 이 기기에 저장되어, 다시 열면 이어 합니다.');
    delete status()?.dataset.loading;
  });
  return game;
}

// The 새 게임 control: start_new() begins a new game, the journaled one dropped.
export function new_game_control(start_new) {
  const button = document.getElementById('restart');
  if (!button) return;
  button.hidden = false;
  button.addEventListener('click', () => {
    the_journal()?.clear();
    say('새 게임을 시작합니다.');
    start_new();
  });
}
