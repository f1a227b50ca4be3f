// One game on the page: a fresh module instance, the keys typed for it, its transcript and its state.
import { split_keys } from './keys.js';

// Starts a game that writes to term. on_state is told each new state: "pause" or "ask" while the game
// waits for a key or a line, "running" otherwise, "ended" once the game is over; on_output is given
// the game's own output as text, as it comes; on_failure, that the module could not be loaded.
export function start_game(term, { on_state, on_output, on_failure }) {
  const encoder = new TextEncoder();
  const decoder = new TextDecoder('utf-8'); // streaming: a write may end inside a character
  const transcript = [];
  const keys = [];
  let take = null; // resolves the game's pending read, while it waits for a key
  let kind = null; // the kind of the current wait
  let state = 'running';
  let waits = 0;

  const set_state = (next) => {
    if (next === state) return;
    state = next;
    on_state(next);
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
    next_key() {
      if (keys.length > 0) {
        set_state('running');
        return Promise.resolve(keys.shift());
      }
      if (kind) set_state(kind);
      return new Promise((resolve) => {
        take = resolve;
      });
    },
    waiting(next) {
      kind = next;
      waits += 1;
      set_state(next);
    },
    stopped() {
      kind = null;
      set_state('ended');
    },
  };

  const loaded = globalThis.createNumeriad({ host }).catch((error) => {
    on_failure?.(error);
    host.stopped();
  });

  return {
    loaded,
    // Queues what the player typed, a key at a time; the game takes the keys in order as it waits.
    type(text) {
      if (state === 'ended') return;
      for (const key of split_keys(text)) keys.push(encoder.encode(key));
      if (take && keys.length > 0) {
        const resolve = take;
        take = null;
        set_state('running');
        resolve(keys.shift());
      }
    },
    transcript: () => transcript.join(''),
    state: () => state,
    waits: () => waits,
  };
}
