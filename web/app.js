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
// Registered once the page has loaded every file it uses, so that the worker keeps the copies it has.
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
  the_journal()?.claim();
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

// One game across the tabs and windows of the site: the tab that holds its lock (Web Locks) plays. Another
// says the game is open elsewhere and offers to take it over; taking it over stops the first, which says
// so and offers to take it back. A tab waits for the player's word, never for the lock: a reload of the
// tab that plays keeps the game there. play() starts this tab's game, resumed from the journal; stop()
// ends it where it stands, unjournaled.
const offers = {
  open: '이 게임은 다른 탭이나 창에서 열려 있습니다. 여기서 이어 하면 그쪽 게임은 멈춥니다.',
  taken: '다른 탭이나 창에서 이 게임을 이어 가져가서 여기서는 멈췄습니다.',
};
export function one_game({ play, stop }) {
  const locks = navigator.locks;
  const claim = window.numeriad_claim; // asked for by the page's first script
  if (!locks || !claim) return play(); // no way to tell the other tabs: each plays, the last to start journaled
  const box = document.getElementById('elsewhere');
  const show = (kind) => {
    document.getElementById('elsewhere-text').textContent = offers[kind];
    box.hidden = false;
    document.body.classList.add('elsewhere');
    delete status()?.dataset.loading;
    say(offers[kind]);
  };
  const playing = () => {
    box.hidden = true;
    document.body.classList.remove('elsewhere');
    play();
  };
  const holding = () => {
    playing();
    return new Promise(() => {}); // held while the page is open, unless another tab takes it
  };
  const lose = () => {
    stop();
    show('taken');
  };
  document.getElementById('take-over').addEventListener('click', () => {
    locks.request(claim.name, { steal: true }, holding).catch(lose);
  });
  claim.held.then((held) => {
    if (!held) return show('open');
    claim.kept.catch(lose);
    playing();
  });
}
