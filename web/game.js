// One game on the page: a fresh instance of the module, the bytes typed for it, its transcript and its
// state; with a journal, every byte it reads and every second it is given, so that a reload plays it again.

// The module is compiled once per page (begun by the page's first script, when it has one), and each game
// is a new instance of it.
let compiled = null;
export function compile_module() {
  compiled ??= globalThis.numeriad_module ?? WebAssembly.compileStreaming(fetch('numeriad.wasm', { credentials: 'same-origin' }));
  return compiled;
}

// The game's first line: the start of its script, where a journal begins again.
const opening = 'PLEASE PRESS ENTER KEY....\n\n';
const opening_bytes = new TextEncoder().encode(opening);

// The terminal lines a replay draws, which is the whole screen and more of its scrollback.
const screen_lines = 1000;

// The bytes of a latin1 string, and back: how the journal keeps bytes as text.
const to_bytes = (text) => Uint8Array.from(text, (c) => c.charCodeAt(0));
const to_text = (bytes) => {
  let text = '';
  for (let i = 0; i < bytes.length; i += 4096) text += String.fromCharCode(...bytes.subarray(i, i + 4096));
  return text;
};

// FNV-1a over bytes, continued from h: a check that a replay wrote what the game wrote.
function fnv(h, bytes) {
  for (const b of bytes) h = Math.imul(h ^ b, 16777619) >>> 0;
  return h;
}
const fnv_start = 2166136261;

// The last `lines` lines of bytes, cut after a line break so the rest draws as it did.
function tail_lines(bytes, lines) {
  let count = 0;
  for (let i = bytes.length - 1; i >= 0; --i) {
    if (bytes[i] === 0x0a && ++count === lines) return bytes.subarray(i + 1);
  }
  return bytes;
}

// The terminal's last bytes, enough for a screen: at most 64 KiB and screen_lines lines, from a line's start.
function trim_screen(bytes) {
  if (bytes.length > 1 << 16) {
    bytes = bytes.subarray(bytes.length - (1 << 16));
    bytes = bytes.subarray(bytes.indexOf(0x0a) + 1);
  }
  return tail_lines(bytes, screen_lines).slice();
}

// Bytes kept in order, taken from the front.
class byte_queue {
  constructor() {
    this.bytes = new Uint8Array(0);
  }
  get length() {
    return this.bytes.length;
  }
  push(more) {
    const joined = new Uint8Array(this.bytes.length + more.length);
    joined.set(this.bytes);
    joined.set(more, this.bytes.length);
    this.bytes = joined;
  }
  take(n) {
    const taken = this.bytes.slice(0, n);
    this.bytes = this.bytes.subarray(n);
    return taken;
  }
}

// Why a journal did not replay; caught where the replay is started.
class replay_failed extends Error {}

// Starts a game that draws on screen (write(bytes) and cols: the terminal, or the plain text before it).
// on_state is told each new state: "pause" or "ask" while the game waits for a key or a line, "running" otherwise, "ended" once the game is over; on_output is given the
// game's own output as text, as it comes; on_failure, that the module could not be loaded (the page tells
// the player, in its own words). With a journal (web/journal.js) the game is journaled as it goes, and with
// `resume` it first replays what the journal holds, drawing only the screen it ends on; a journal that does
// not replay to a wait is dropped, and the game starts anew with on_note told why.
export function start_game(
  screen,
  { on_state, on_output, on_failure = () => {}, on_note = () => {}, journal = null, resume = false },
) {
  const encoder = new TextEncoder();
  const queue = new byte_queue(); // typed and not yet read
  let current = null; // the module's game
  let state = 'running';
  let ended = false;
  let ready_resolve;
  const loaded = new Promise((resolve) => (ready_resolve = resolve));

  let replayed_state = 'running'; // the state a replay stands in, taken once it is done
  const set_state = (next) => {
    if (current?.replaying) {
      replayed_state = next;
      return;
    }
    if (next === state) return;
    state = next;
    on_state(next);
  };

  // One instance of the module, replaying `record` first when given one.
  function run(record) {
    const decoder = new TextDecoder('utf-8'); // streaming: a write may end inside a character
    const g = {
      replaying: Boolean(record),
      dead: false,
      transcript: [],
      waits: record?.base.waits ?? 0,
      entries: [], // this segment's journal: read results as latin1 strings, seconds as numbers
      at: 0, // the next entry a replay takes
      reads: 0, // reads begun in this segment
      hash: fnv_start, // of the game's output in this segment
      since_read: '', // the game's output since the last read began
      screen: [], // terminal bytes while replaying, drawn once at its end
      screen_base: record ? to_bytes(record.base.screen) : new Uint8Array(0),
      recent: new byte_queue(), // the terminal's last bytes, for a journal's next segment
      last_kind: '', // the kind of the last wait
      line_done: true, // an ask's line has ended since that wait began
      take: null, // resolves the game's pending read
      timer: 0,
    };
    current = g;
    const fail = (why) => {
      throw new replay_failed(why);
    };

    // The journal's record of this game at the read just begun.
    const save = () => {
      if (!journal || g.replaying) return;
      journal.save({ reads: g.reads, hash: g.hash, entries: g.entries });
    };

    // A journal begins again at the start of the game's script: a fresh module stands exactly there.
    const at_script_start = () => g.since_read.endsWith(opening);
    const begin_segment = () => {
      if (!journal || g.replaying) return;
      let screen = g.recent.bytes;
      screen = screen.subarray(0, screen.length - opening_bytes.length);
      g.entries = [];
      g.reads = 0;
      g.hash = fnv(fnv_start, opening_bytes);
      journal.begin({ waits: g.waits - 1, screen: to_text(trim_screen(screen)) });
    };

    // The end of a replay, at the read it stopped before: the screen it ends on, drawn once.
    const finish_replay = () => {
      if (g.at !== record.entries.length || g.reads !== record.reads || g.hash !== record.hash) {
        fail('the replay did not end where the journal did');
      }
      g.replaying = false;
      const joined = new Uint8Array(g.screen_base.length + g.screen.reduce((n, b) => n + b.length, 0));
      joined.set(g.screen_base);
      let at = g.screen_base.length;
      for (const b of g.screen) joined.set(b, (at += b.length) - b.length);
      g.screen = [];
      const shown = trim_screen(joined);
      screen.write(shown);
      g.recent.push(shown);
      const text = g.transcript.join('').split('\n').slice(-50).join('\n');
      if (text) on_output(text);
      resumed = true;
      state = replayed_state;
      on_state(state);
      ready_resolve();
    };

    // A read begins: the replay's next result, or what is queued, or a wait for the player.
    const begin_read = (kind, take) => {
      g.reads += 1;
      g.since_read = '';
      if (g.replaying) {
        if (g.at === record.entries.length) {
          finish_replay();
        } else {
          const entry = record.entries[g.at++];
          if (typeof entry !== 'string') fail('a read where the journal has a second');
          const bytes = take(to_bytes(entry));
          if (bytes === null) fail('a read that does not fit');
          return Promise.resolve(bytes);
        }
      }
      save();
      return null;
    };

    const delivered = (bytes) => {
      g.entries.push(to_text(bytes));
      if (bytes.includes(0x0d) || bytes.includes(0x0a)) g.line_done = true;
      if (bytes.length > 0) set_state('running');
      return bytes;
    };

    // A new wait begins at every pause, and at an ask unless it goes on with the same line.
    const count_wait = (kind) => {
      if (kind !== 'pause' && kind !== 'ask') return;
      if (kind === 'pause' || g.last_kind !== 'ask' || g.line_done) {
        g.waits += 1;
        if (kind === 'pause' && at_script_start()) begin_segment();
      }
      g.last_kind = kind;
      g.line_done = false;
    };

    // What the module calls (platform/web/platform.cpp).
    const host = {
      // The screen's width, so the line editor breaks and takes back a long answer where the screen does.
      columns: () => screen.cols,
      write(bytes, game_output) {
        if (g.dead) return;
        if (g.replaying) g.screen.push(bytes);
        else {
          screen.write(bytes);
          g.recent.push(bytes);
          if (g.recent.length > 1 << 17) g.recent.bytes = trim_screen(g.recent.bytes);
        }
        if (!game_output) return;
        const text = decoder.decode(bytes, { stream: true });
        g.transcript.push(text);
        g.since_read += text;
        g.hash = fnv(g.hash, bytes);
        if (!g.replaying) on_output(text);
      },
      // Up to capacity bytes typed: at once when some are queued, else when the player types or, with a
      // timeout of 0 or more milliseconds, an empty result once it has passed.
      read(capacity, timeout_ms, kind) {
        if (g.dead) return new Promise(() => {});
        count_wait(kind);
        const replayed = begin_read(kind, (bytes) => (bytes.length <= capacity ? delivered(bytes) : null));
        if (replayed) return replayed;
        if (queue.length > 0 || timeout_ms === 0) return Promise.resolve(delivered(queue.take(capacity)));
        if (kind === 'pause' || kind === 'ask') set_state(kind);
        return new Promise((resolve) => {
          g.take = () => {
            clearTimeout(g.timer);
            g.take = null;
            resolve(delivered(queue.take(capacity)));
          };
          if (timeout_ms > 0) g.timer = setTimeout(g.take, timeout_ms);
        });
      },
      // The wall clock's whole seconds, which the game reseeds from.
      now() {
        if (g.dead) return 0;
        if (g.replaying) {
          const entry = record.entries[g.at++];
          if (typeof entry !== 'number') fail('a second where the journal has none');
          g.entries.push(entry);
          return entry;
        }
        const seconds = Math.floor(Date.now() / 1000);
        g.entries.push(seconds);
        return seconds;
      },
      stopped() {
        if (g.dead) return;
        if (g.replaying) fail('the game ended in the replay');
        ended = true;
        journal?.clear();
        set_state('ended');
      },
    };

    const instantiateWasm = (imports, receive) => {
      compile_module()
        .then((module) => WebAssembly.instantiate(module, imports))
        .then((instance) => receive(instance))
        .catch((error) => abandon(error));
      return {};
    };
    // A replay that goes wrong stops that instance where it stands and starts the game anew.
    const abandon = (error) => {
      if (g.dead) return;
      g.dead = true;
      g.take = null;
      if (g.replaying) {
        journal?.clear();
        journal?.begin({ waits: 0, screen: '' });
        state = 'running';
        on_note(String(error));
        run(null);
        return;
      }
      on_failure(error);
      ended = true;
      set_state('ended');
      ready_resolve();
    };
    const guard = (f) =>
      function (...args) {
        try {
          return f.apply(this, args);
        } catch (error) {
          if (!(error instanceof replay_failed)) throw error;
          abandon(error.message);
          return f === host.now ? 0 : new Promise(() => {});
        }
      };
    for (const name of ['read', 'now', 'stopped']) host[name] = guard(host[name]);
    const module = globalThis
      .createNumeriad({ host, instantiateWasm, onAbort: (what) => abandon(what) })
      .catch((error) => abandon(error));
    if (!record) module.then(() => ready_resolve());
    if (record) setTimeout(() => g.replaying && abandon('the replay took too long'), 20000);
  }

  // The journal's record, when there is one to resume and it is whole.
  let saved = null;
  let resumed = false;
  if (journal && resume) {
    try {
      saved = journal.load();
    } catch (error) {
      journal.clear();
      on_note(error.message); // before the new game draws its first line
    }
  } else {
    journal?.clear();
  }
  if (journal && !saved) journal.begin({ waits: 0, screen: '' });
  run(saved);

  return {
    loaded,
    // Queues the UTF-8 bytes of what the player typed; a pending read takes them at once.
    type(text) {
      if (ended || !text) return;
      queue.push(encoder.encode(text));
      current?.take?.();
    },
    transcript: () => current.transcript.join(''),
    state: () => state,
    waits: () => current.waits,
    // The game was taken up where the journal left it.
    resumed: () => resumed,
  };
}
