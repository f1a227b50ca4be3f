// One game on the page: a fresh instance of the module, the bytes typed for it, its transcript, its state
// and its story; with a journal, every byte it reads and every second it is given, so that a reload plays
// it again.

// The module is compiled once per page, by the page's first script (index.html), which begins it before the
// rest of the page has loaded; each game is a new instance of it.
const compile_module = () =>
  globalThis.numeriad_module ?? Promise.reject(new Error('the page did not begin compiling the module'));

// The columns a character takes, as the game's line editor counts them, from the last instance made (every
// instance answers the same); 1 before there is one.
let columns_of_instance = null;
export const columns_of = (code) => (columns_of_instance ? columns_of_instance(code) : 1);

// The terminal lines a replay draws, which is the whole screen and more of its scrollback.
const screen_lines = 1000;
// The story lines a replay hands on, for the story the page keeps for screen readers.
const story_lines = 50;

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

// The story items of a replay from its last `lines` lines on: { text } and { event } in order.
function story_tail(items, lines) {
  let count = 0;
  for (let i = items.length - 1; i >= 0; --i) {
    const text = items[i].text;
    if (text === undefined) continue;
    for (let at = text.length - 1; at >= 0; --at) {
      if (text[at] === '\n' && ++count > lines) return [{ text: text.slice(at + 1) }, ...items.slice(i + 1)];
    }
  }
  return items;
}

// Why a journal did not replay; caught where the replay is started.
class replay_failed extends Error {}

// Starts a game that draws on screen: screen.write(bytes, text) draws bytes, text being their characters when
// they are the game's own output (undefined for the echo of keys); screen.cols is its width (0 while
// unknown); screen.ready, when given, resolves once the screen can show an answer being typed, and until
// then an ask waits for it.
//
// The listeners: on_state is told each new state, "pause" or "ask" while the game waits for a key or a
// line, "running" otherwise, "ended" once the game is over; on_output is given the game's own output as
// text, and on_event what the game does beside it, in the order of the two: on_event({ kind, text }) with
// kind "game", "figure" (text: its name; the figure's lines are no output of the story), "question",
// "answer" or "pause" (platform/web/platform.cpp). on_failure is told that the module could not be loaded
// (the page tells the player, in its own words). With a journal (web/journal.js) the game is journaled as
// it goes, and with `resume` it first replays what the journal holds, drawing only the screen it ends on
// and handing on the last of its story; a journal that does not replay to a wait is dropped, and the game
// starts anew with on_note told why.
export function start_game(
  screen,
  { on_state, on_output, on_event = () => {}, on_failure = () => {}, on_note = () => {}, journal = null, resume = false },
) {
  const encoder = new TextEncoder();
  const queue = new byte_queue(); // typed and not yet read
  // Keys given before this moment (performance.now()) are dropped: the kit drops the keys typed ahead here
  // (platform/web/platform.cpp), and a key the browser hands over late is as typed ahead as one queued.
  let drop_before = -Infinity;
  let current = null; // the module's game
  let state = 'running';
  let ended = false;
  let ready_resolve;
  const loaded = new Promise((resolve) => (ready_resolve = resolve));
  let screen_ready = !screen.ready;
  screen.ready?.then(() => {
    screen_ready = true;
    current?.take?.();
  });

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
      screen: [], // terminal bytes while replaying, drawn once at its end
      screen_base: record ? to_bytes(record.base.screen) : new Uint8Array(0),
      story: [], // the story while replaying, handed on at its end
      recent: new byte_queue(), // the terminal's last bytes, for a journal's next segment
      written: 0, // bytes of the game's output so far
      events: [], // told and not yet reached by the output: { kind, text, at, length }, `at` in that count
      covering: null, // the event whose bytes are being written: { kind, text, left }
      asking: false, // a question is open: its line is being typed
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

    // A journal begins again where a game begins: a fresh module stands exactly there. The screen kept is
    // what was drawn before it.
    const begin_segment = () => {
      if (!journal || g.replaying) return;
      g.entries = [];
      g.reads = 0;
      g.hash = fnv_start;
      journal.begin({ waits: g.waits, screen: to_text(trim_screen(g.recent.bytes)) });
    };

    // The story in order: handed on as it comes, or kept while replaying.
    const keep = (item) => {
      g.story.push(item);
      if (g.story.length > 4096) g.story.splice(0, 2048); // far more than the lines handed on
    };
    const tell_output = (text) => {
      if (!text) return;
      if (g.replaying) keep({ text });
      else on_output(text);
    };
    const tell_event = (event) => {
      if (g.replaying) keep({ event });
      else on_event(event);
    };

    // An event the output has reached: what the game waits for, where a journal begins, the story.
    const reached = ({ kind, text }) => {
      if (kind === 'pause' || kind === 'question') g.waits += 1;
      if (kind === 'pause') set_state('pause');
      if (kind === 'question') {
        g.asking = true;
        set_state('ask');
      }
      if (kind === 'answer') {
        g.asking = false;
        set_state('running');
      }
      if (kind === 'game') begin_segment();
      tell_event({ kind, text });
    };
    // Every event the output has reached; one that stands for bytes (a figure's lines) once they are written.
    const reach_events = () => {
      while (!g.covering && g.events.length > 0 && g.events[0].at <= g.written) {
        const event = g.events.shift();
        if (event.length > 0) g.covering = { kind: event.kind, text: event.text, left: event.length };
        else reached(event);
      }
    };

    const draw = (bytes, text) => {
      if (g.replaying) g.screen.push(bytes);
      else {
        screen.write(bytes, text);
        g.recent.push(bytes);
        if (g.recent.length > 1 << 17) g.recent.bytes = trim_screen(g.recent.bytes);
      }
    };

    // The game's output, in the pieces between the events it holds.
    const write_output = (bytes) => {
      for (let from = 0; ; ) {
        reach_events();
        if (from === bytes.length) return;
        let to = bytes.length;
        if (g.covering) to = Math.min(to, from + g.covering.left);
        else if (g.events.length > 0) to = Math.min(to, from + g.events[0].at - g.written);
        const piece = bytes.subarray(from, to);
        const text = decoder.decode(piece, { stream: true });
        draw(piece, text);
        g.transcript.push(text);
        g.hash = fnv(g.hash, piece);
        g.written += piece.length;
        from = to;
        if (!g.covering) tell_output(text);
        else if ((g.covering.left -= piece.length) === 0) {
          const { kind, text: name } = g.covering;
          g.covering = null;
          reached({ kind, text: name });
        }
      }
    };

    // The end of a replay, at the read it stopped before: the screen it ends on, drawn once, and the last
    // of its story.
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
      const told = story_tail(g.story, story_lines);
      g.story = [];
      screen.write(shown, g.transcript.join('').split('\n').slice(-story_lines).join('\n'));
      g.recent.push(shown);
      for (const item of told) {
        if (item.text !== undefined) tell_output(item.text);
        else on_event(item.event);
      }
      resumed = true;
      state = replayed_state;
      on_state(state);
      ready_resolve();
    };

    // A read begins: the replay's next result, or what is queued, or a wait for the player.
    const begin_read = (take) => {
      g.reads += 1;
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
      if (bytes.length > 0 && (g.replaying ? replayed_state : state) === 'pause') set_state('running'); // its key
      return bytes;
    };

    // What the module calls (platform/web/platform.cpp).
    const host = {
      // The screen's width, so the line editor breaks and takes back a long answer where the screen does.
      columns: () => screen.cols,
      write(bytes, game_output) {
        if (g.dead) return;
        if (game_output) write_output(bytes);
        else draw(bytes, undefined);
      },
      // What the game does, told when it happens: it stands after `pending` bytes of output still to come.
      event(kind, text, pending, length) {
        if (g.dead) return;
        g.events.push({ kind, text, at: g.written + pending, length });
        reach_events();
      },
      // Up to capacity bytes typed: at once when some are queued, else when the player types or, with a
      // timeout of 0 or more milliseconds, an empty result once it has passed. While the screen cannot show
      // an answer being typed, an ask's line waits for it.
      read(capacity, timeout_ms) {
        if (g.dead) return new Promise(() => {});
        const replayed = begin_read((bytes) => (bytes.length <= capacity ? delivered(bytes) : null));
        if (replayed) return replayed;
        const held = () => g.asking && !screen_ready;
        const typed = () => (held() ? new Uint8Array(0) : queue.take(capacity));
        if ((queue.length > 0 && !held()) || timeout_ms === 0) return Promise.resolve(delivered(typed()));
        return new Promise((resolve) => {
          const done = () => {
            clearTimeout(g.timer);
            g.take = null;
            resolve(delivered(typed()));
          };
          g.take = () => {
            if (queue.length > 0 && !held()) done();
          };
          if (timeout_ms > 0) g.timer = setTimeout(done, timeout_ms);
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
      // The keys typed ahead, given before now: those queued and those the page is yet to hear of.
      drop() {
        if (g.dead || g.replaying) return;
        queue.take(queue.length);
        drop_before = performance.now();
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
      .then((instance) => {
        columns_of_instance = instance._numeriad_columns;
      })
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
    // Queues the UTF-8 bytes of what the player typed at `at` (performance.now()'s clock: an event's
    // timeStamp); a pending read takes them at once. False when they are dropped: typed before the game's
    // last drop of the keys typed ahead.
    type(text, at = performance.now()) {
      if (ended || !text || at < drop_before) return false;
      queue.push(encoder.encode(text));
      current?.take?.();
      return true;
    },
    transcript: () => current.transcript.join(''),
    state: () => state,
    waits: () => current.waits,
    // The game was taken up where the journal left it.
    resumed: () => resumed,
    // Ends the game where it stands, its journal left as it is: it takes no more keys and writes nothing.
    stop() {
      journal = null;
      ended = true;
      if (current) {
        current.dead = true;
        current.take = null;
        clearTimeout(current.timer);
      }
    },
  };
}
