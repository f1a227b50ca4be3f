// Which key events reach the game: Tab leaves the terminal; Ctrl+C or Cmd+C with a selection copies it;
// the auto-repeats of a key that went down before the question was up never enter the answer; at the end
// only a fresh Enter pressed after the offer has been shown a moment starts a new game.
export const offer_delay = 700; // ms the new-game offer is shown before it takes a key

export function key_guard({ state, has_selection, on_new_game }) {
  const pressed = new Map(); // code -> the ask during which the key went down (0: not during an ask)
  let ask = 0; // counts the asks begun
  let offer_ready = false;
  let timer = 0;

  return {
    // Told each new state of the game.
    state_changed(next) {
      if (next === 'ask') ask += 1;
      clearTimeout(timer);
      offer_ready = false;
      if (next === 'ended') timer = setTimeout(() => (offer_ready = true), offer_delay);
    },
    offer_ready: () => offer_ready,
    // For xterm's custom key handler: true lets the terminal take the event.
    allow(event) {
      if (event.type === 'keyup') {
        pressed.delete(event.code);
        return true;
      }
      if (event.key === 'Tab') return false;
      if ((event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === 'c' && has_selection()) {
        return false; // the browser copies; xterm puts the selection on the clipboard
      }
      const now = state();
      if (event.type === 'keydown' && !event.repeat) pressed.set(event.code, now === 'ask' ? ask : 0);
      let allowed = true;
      if (now === 'ended') {
        if (event.type === 'keydown' && !event.repeat && event.key === 'Enter' && offer_ready) on_new_game();
        allowed = false;
      } else if (event.repeat) {
        // A held key may go on through pauses, and within the ask it went down in; never into another.
        allowed = now === 'pause' || (now === 'ask' && pressed.get(event.code) === ask);
      }
      if (!allowed) event.preventDefault(); // no keypress, no text input for the terminal either
      return allowed;
    },
  };
}
