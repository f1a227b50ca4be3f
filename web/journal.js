// The journal of the game in play, in localStorage: what it read and the seconds it was given since the
// last start of its script, and the screen and wait count it started that stretch with.
const version = 1;

// A journal for the page at this address (two copies of the site on one host keep their own). It is
// written by the tab that claimed it last, and by no other: a tab whose game another tab has taken over
// writes nothing more, even before it hears so.
export function open_journal(storage = globalThis.localStorage, place = globalThis.location?.pathname ?? '/') {
  const key = `numeriad:journal:${place}`;
  const base_key = `${key}:base`;
  const owner_key = `${key}:owner`;
  const me = globalThis.crypto?.randomUUID?.() ?? `${Date.now()}:${Math.random()}`;
  const safely = (f) => {
    try {
      return storage.getItem(owner_key) === me ? f() : null;
    } catch {
      return null; // storage full or switched off: the game plays on unjournaled
    }
  };
  return {
    // This tab's game is the one journaled from now on.
    claim() {
      try {
        storage.setItem(owner_key, me);
      } catch {
        // no storage: nothing is journaled
      }
    },
    // The record to replay: { base: { waits, screen }, reads, hash, entries }, or null when there is none;
    // throws on a record that is not whole.
    load() {
      const text = storage.getItem(key);
      const base_text = storage.getItem(base_key);
      if (text === null) return null; // nothing read yet: nothing to replay
      let record;
      try {
        record = { ...JSON.parse(text), base: JSON.parse(base_text) };
      } catch {
        throw new Error('the journal is damaged');
      }
      const { base, reads, hash, entries } = record;
      const whole =
        record.version === version &&
        Number.isInteger(reads) &&
        Number.isInteger(hash) &&
        Array.isArray(entries) &&
        entries.every((e) => typeof e === 'string' || Number.isInteger(e)) &&
        base !== null &&
        typeof base === 'object' &&
        Number.isInteger(base.waits) &&
        typeof base.screen === 'string';
      if (!whole) throw new Error('the journal is damaged');
      return record;
    },
    // A new stretch: the game's script starts (again) here.
    begin(base) {
      safely(() => {
        storage.removeItem(key);
        storage.setItem(base_key, JSON.stringify(base));
      });
    },
    save({ reads, hash, entries }) {
      safely(() => storage.setItem(key, JSON.stringify({ version, reads, hash, entries })));
    },
    clear() {
      safely(() => {
        storage.removeItem(key);
        storage.removeItem(base_key);
      });
    },
  };
}
