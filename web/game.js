// One game on the page: a fresh module instance, the bytes typed for it, its transcript and its state.

// Starts a game that writes to term. on_state is told each new state: "pause" or "ask" while the game
// waits for a key or a line, "running" otherwise, "ended" once the game is over; on_output is given
// the game's own output as text, as it comes.
export function start_game(term, { on_state, on_output }) {
  const encoder = new TextEncoder();
  const decoder = new TextDecoder('utf-8'); // streaming: a write may end inside a character
  const transcript = [];
  const queue = []; // the bytes typed and not yet read, as the terminal produced them
  let take = null; // resolves the game's pending read, while it waits for bytes
  let state = 'running';
  let waits = 0;
  let in_answer = false; // the game has read keys of an answer not yet ended by Enter

  const set_state = (next) => {
    if (next === state) return;
    state = next;
    on_state(next);
  };

  // Takes at most capacity queued bytes.
  const dequeue = (capacity) => {
    const bytes = Uint8Array.from(queue.splice(0, capacity));
    if (in_answer && (bytes.includes(13) || bytes.includes(10))) in_answer = false;
    return bytes;
  };

  // What the module calls (platform/web/platform.cpp).
  const host = {
    write(bytes, game_output) {
      term.write(bytes);
      if (!game_output) return;
      const text = decoder.decode(bytes, { stream: true });
      transcript.push(text);
      on_output(text);
    },
    read(capacity, timeout_ms, kind) {
      // A wait begins at a pause's read, and at an answer's first read: the next keys of an answer
      // are read with the same kind until Enter ends it.
      if (kind === 'pause' || (kind === 'ask' && !in_answer)) {
        waits += 1;
        set_state(kind);
      }
      if (kind === 'ask') in_answer = true;
      // The game goes on at once with what is queued, or with nothing when it asked for no wait.
      if (queue.length > 0 || timeout_ms === 0) {
        set_state('running');
        return Promise.resolve(dequeue(capacity));
      }
      if (kind) set_state(kind);
      return new Promise((resolve) => {
        let timer = null;
        take = () => {
          clearTimeout(timer);
          take = null;
          set_state('running');
          resolve(dequeue(capacity));
        };
        if (timeout_ms > 0) {
          timer = setTimeout(() => {
            take = null;
            resolve(new Uint8Array(0));
          }, timeout_ms);
        }
      });
    },
    now() {
      return Math.floor(Date.now() / 1000);
    },
    stopped() {
      take = null;
      set_state('ended');
    },
  };

  const loaded = globalThis.createNumeriad({ host }).catch((error) => {
    term.write(`\r\n[게임을 불러오지 못했습니다: ${error}]\r\n`);
    host.stopped();
  });

  return {
    loaded,
    // Queues the bytes of what the player typed; the game reads them in order as it waits.
    type(text) {
      if (state === 'ended') return;
      for (const byte of encoder.encode(text)) queue.push(byte);
      if (take && queue.length > 0) take();
    },
    transcript: () => transcript.join(''),
    state: () => state,
    waits: () => waits,
  };
}
