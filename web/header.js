// What the header opens: the help, shown on a first visit and folded behind 도움말 once the player's first
// key or tap has been taken (the player's own choice remembered after that), and the downloads, a dialog of
// their own over the game, which stays as it was; closing it gives the focus back.
const stored = 'numeriad.help';
const $ = (id) => document.getElementById(id);

function remembered() {
  try {
    return localStorage.getItem(stored);
  } catch {
    return null; // storage refused: the help shows until the first key, each visit
  }
}

function remember(choice) {
  try {
    localStorage.setItem(stored, choice);
  } catch {
    // a private window may refuse storage; the choice holds for this visit
  }
}

// A button that leaves the focus where it is when pressed with a pointer (the terminal keeps the keys).
const keeps_focus = (button) => button.addEventListener('pointerdown', (event) => event.preventDefault());

export function header_panels() {
  const root = document.documentElement;
  const toggle = $('help-toggle');
  // The page's first script folds the help before the first paint when it was folded last time.
  const show_help = (open) => {
    root.classList.toggle('help-folded', !open);
    toggle.setAttribute('aria-expanded', String(open));
  };
  show_help(remembered() !== 'folded');
  keeps_focus(toggle);
  toggle.addEventListener('click', () => {
    const open = root.classList.contains('help-folded');
    show_help(open);
    remember(open ? 'open' : 'folded');
  });

  // The downloads, when the site has any: the section `make site` wrote, opened for good in the dialog,
  // whose title is its summary's.
  const dialog = $('downloads-dialog');
  const opener = $('downloads-open');
  const section = $('downloads');
  if (section) {
    const summary = section.querySelector('summary');
    if (summary) {
      $('downloads-title').textContent = summary.textContent;
      summary.hidden = true;
    }
    section.open = true;
  }
  opener.hidden = !section; // where the stylesheet could not tell
  let back = null; // where the focus goes once the dialog closes
  keeps_focus(opener);
  opener.addEventListener('click', () => {
    const focused = document.activeElement;
    back = focused?.classList.contains('xterm-helper-textarea') ? focused : opener;
    dialog.showModal();
  });
  const give_back = () => {
    if (!dialog.open && back && document.activeElement !== back) back.focus();
  };
  const close = () => {
    dialog.close();
    give_back();
  };
  $('downloads-close').addEventListener('click', close);
  dialog.addEventListener('click', (event) => {
    if (event.target === dialog) close(); // a tap on the dimmed page around it
  });
  dialog.addEventListener('close', give_back); // closed with Escape

  return {
    // Told each time the game has taken a key at a pause or an answer: the first folds the help, unless the
    // player chose otherwise.
    under_way() {
      if (remembered() !== null || root.classList.contains('help-folded')) return;
      show_help(false);
      remember('folded');
    },
    dialog_open: () => dialog.open,
  };
}
