// The page's shell around the engine: it hands a field's text to the engine
// and shows the lines the engine gives back. Every rule of the search, of the
// lines and of the lists is the engine's (web/page.cpp, engine/lists.cpp).
"use strict";
(function () {
  const $ = (id) => document.getElementById(id);
  const terms = [$("term1"), $("term2"), $("term3")];
  const distance = $("distance");
  const lists = [$("hits1"), $("hits2"), $("hits3"), $("results")];
  const RESULTS = 3;
  let engine = null;
  let memory = null;

  function bytesOf(id) {
    const text = $(id).textContent.trim();
    if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // ---------------------------------------------------------------- lists
  // Each list box is filled while the engine runs and shown whole when the
  // engine returns: its lines and its message, line 0 and selected.
  const filling = [null, null, null, null];

  function text(pointer, length) {
    return String.fromCharCode.apply(null, new Uint16Array(memory.buffer, pointer, length));
  }

  const imports = {
    page: {
      clear(list) { filling[list] = { lines: [], message: null }; },
      append(list, pointer, length) { filling[list].lines.push(text(pointer, length)); },
      message(list, pointer, length) {
        filling[list].message = text(pointer, length);
        filling[list].lines.unshift(filling[list].message);
      },
    },
  };

  function option(line) {
    const item = document.createElement("div");
    item.setAttribute("role", "option");
    item.setAttribute("aria-selected", "false");
    item.textContent = line;  // lines hold book text: never markup
    return item;
  }

  // Per list: the selected option (aria-selected, as the window's list box
  // selects), so that moving the selection touches two lines, not all; the
  // active option, the one the keyboard is on, named by aria-activedescendant
  // (in a hit list not the selection, since taking a word rebuilds the list);
  // the message it shows, for the announcement.
  const chosen = [null, null, null, null];
  const active = [null, null, null, null];
  const messages = [null, null, null, null];

  function choose(i, item) {
    const old = chosen[i];
    if (old === item) return;
    if (old) old.setAttribute("aria-selected", "false");
    chosen[i] = item;
    if (item) item.setAttribute("aria-selected", "true");
  }

  function activate(i, item) {
    const old = active[i];
    if (old === item) return;
    if (old) old.removeAttribute("id");
    active[i] = item;
    if (item) {
      item.id = `${lists[i].id}-active`;
      lists[i].setAttribute("aria-activedescendant", item.id);
    } else {
      lists[i].removeAttribute("aria-activedescendant");
    }
  }

  // A list with the focus is on its selected line, else on its first.
  function focusLine(i) {
    activate(i, document.activeElement === lists[i] ? chosen[i] || lists[i].firstElementChild : null);
  }

  // The list's options take the new lines in place: a line's text is set
  // only where it differs, options are added or taken away at the end, so
  // that Chromium styles, lays out and paints only the lines that changed.
  function fill(i, lines, message) {
    const list = lists[i];
    const items = list.children;
    const kept = Math.min(items.length, lines.length);
    for (let k = 0; k < kept; k++) {
      if (items[k].textContent !== lines[k]) items[k].textContent = lines[k];
    }
    if (lines.length === 0) {
      list.replaceChildren();  // a third quicker than a range for the whole list
    } else if (items.length > lines.length) {
      const range = document.createRange();
      range.setStartBefore(items[lines.length]);
      range.setEndAfter(list.lastChild);
      range.deleteContents();
    } else if (items.length < lines.length) {
      const added = document.createDocumentFragment();
      for (let k = kept; k < lines.length; k++) added.append(option(lines[k]));
      list.append(added);
    }
    choose(i, message === null ? null : items[0]);
    messages[i] = message;
    focusLine(i);
  }

  function show() {
    // Where the lists stand, read before any of them changes: the page's
    // layout is up to date but for the field, so reading costs nothing.
    const scrolled = filling.map((next, i) => next && lists[i].scrollTop !== 0);
    filling.forEach((next, i) => {
      if (!next) return;
      filling[i] = null;
      fill(i, next.lines, next.message);
      changed[i] = true;
      // Back to the top, as a list box filled anew; a list at the top is
      // left alone, so that no layout is forced here.
      if (scrolled[i]) lists[i].scrollTop = 0;
    });
    if (announcing) announceLater();
  }

  // ---------------------------------------------------------------- announcements
  // What the last change found is said once the reader pauses, in the one
  // polite live region: each changed hit list's count or message, and the
  // result list's. Nothing is said per keystroke, and never the lines.
  const status = $("status");
  const PAUSE = 600;  // ms without a change
  const changed = [false, false, false, false];
  let announcing = false;  // not for the page's own first fill
  let pending = 0;

  function announceLater() {
    clearTimeout(pending);
    pending = setTimeout(announce, PAUSE);
  }

  function found(i, one, many) {
    if (messages[i] !== null) return messages[i].replace(/^\[(.*)\]$/, "$1");
    const n = lists[i].children.length;
    return n === 0 ? `keine ${many}` : `${n} ${n === 1 ? one : many}`;
  }

  function announce() {
    const parts = [];
    for (let i = 0; i < RESULTS; i++) {
      if (changed[i]) parts.push(`${terms[i].getAttribute("aria-label")}: ${found(i, "Wort", "Worte")}`);
    }
    parts.push(`Ergebnis: ${found(RESULTS, "Zeile", "Zeilen")}`);
    changed.fill(false);
    status.textContent = `${parts.join(". ")}.`;
  }

  // ---------------------------------------------------------------- fields
  // The exchange buffer takes 1000 code units and a terminator: the engine
  // sees what the window's field would give it, and a longer text as too long.
  function hand(value) {
    const buffer = new Uint16Array(memory.buffer, engine.field(), 1001);
    const n = Math.min(value.length, 1000);
    for (let i = 0; i < n; i++) buffer[i] = value.charCodeAt(i);
    buffer[n] = 0;
  }

  // The text the engine left in the exchange buffer.
  function taken() {
    const buffer = new Uint16Array(memory.buffer, engine.field(), 1001);
    let n = 0;
    while (buffer[n] !== 0) n++;
    return text(engine.field(), n);
  }

  function termChanged(slot) {
    hand(terms[slot].value);
    engine.termChanged(slot);
    show();
  }

  function distanceChanged() {
    hand(distance.value);
    engine.distanceChanged();
    show();
  }

  // A word line taken into its field: setting the field's text is a change
  // of the field, as in the window.
  function hitSelected(slot, line) {
    hand(line);
    if (!engine.takeHit()) return false;
    terms[slot].value = taken();
    termChanged(slot);
    return true;
  }

  // A click, Enter or Space chooses a line: a hit list takes its word (and
  // is filled anew), the result list only highlights it.
  function select(i, item) {
    if (item !== chosen[i]) {
      choose(i, item);
      if (i !== RESULTS && hitSelected(i, item.textContent)) return;
    }
    activate(i, item);
  }

  // One line of a list's text (a line wrapped in its option takes more).
  const lineHeight = (list) => parseFloat(getComputedStyle(list.firstElementChild).lineHeight);

  // The arrow keys, Home, End, PageUp and PageDown move the active line (a
  // page: the lines the list shows, less one); in the result list the
  // selection follows it.
  const MOVES = {
    ArrowDown: (at) => at + 1, ArrowUp: (at) => at - 1, PageDown: (at, page) => at + page,
    PageUp: (at, page) => at - page, Home: () => 0, End: () => Infinity,
  };

  function keydown(i, event) {
    const list = lists[i];
    const items = list.children;
    const move = MOVES[event.key];
    if (event.altKey || event.ctrlKey || event.metaKey || !items.length) return;
    if (move) {
      event.preventDefault();
      const page = Math.max(1, Math.floor(list.clientHeight / lineHeight(list)) - 1);
      const at = move(Array.prototype.indexOf.call(items, active[i]), page);
      const item = items[Math.max(0, Math.min(items.length - 1, at))];
      activate(i, item);
      if (i === RESULTS) choose(i, item);
      item.scrollIntoView({ block: "nearest" });
    } else if (event.key === "Enter" || event.key === " ") {
      event.preventDefault();
      if (active[i]) select(i, active[i]);
    }
  }

  // The wheel scrolls a list by whole lines, as a list box scrolls; at the
  // list's end it scrolls the page instead, so a list never holds the page.
  const wheeled = [0, 0, 0, 0];

  function wheel(i, event) {
    const list = lists[i];
    const items = list.children;
    if (event.ctrlKey || !items.length || Math.abs(event.deltaX) > Math.abs(event.deltaY)) return;
    const end = list.scrollHeight - list.clientHeight;
    const down = event.deltaY > 0;
    if (event.deltaY === 0 || (down ? list.scrollTop >= end - 0.5 : list.scrollTop <= 0.5)) {
      wheeled[i] = 0;
      return;
    }
    event.preventDefault();
    const line = lineHeight(list);
    const unit = [1, line, list.clientHeight][event.deltaMode] || 1;
    wheeled[i] += event.deltaY * unit;
    const n = Math.trunc(wheeled[i] / line);
    if (n === 0) return;
    wheeled[i] -= n * line;
    // The line at the top (the last one starting at or above it), found by halves.
    const top = list.scrollTop + 0.5;
    let low = 0;
    let high = items.length - 1;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (items[middle].offsetTop <= top) low = middle;
      else high = middle - 1;
    }
    const cut = items[low].offsetTop < top - 1;  // the top line shown in part
    const to = Math.max(0, Math.min(items.length - 1, low + n + (n < 0 && cut ? 1 : 0)));
    list.scrollTop = Math.min(items[to].offsetTop, end);
  }

  // The distance field takes typed digits only; pasted text goes in as it is.
  distance.addEventListener("beforeinput", (event) => {
    if (event.inputType === "insertText" && event.data && /[^0-9]/.test(event.data)) {
      event.preventDefault();
    }
  });

  function start(instance) {
    engine = instance.exports;
    memory = engine.memory;
    const wordIndex = bytesOf("wordindex");
    const contents = bytesOf("contents");
    const base = memory.buffer.byteLength;
    memory.grow(Math.ceil((wordIndex.length + contents.length) / 65536));
    new Uint8Array(memory.buffer, base, wordIndex.length).set(wordIndex);
    new Uint8Array(memory.buffer, base + wordIndex.length, contents.length).set(contents);
    engine.bind(base, base + wordIndex.length);

    terms.forEach((field, slot) => field.addEventListener("input", () => termChanged(slot)));
    distance.addEventListener("input", distanceChanged);
    lists.forEach((list, i) => {
      list.addEventListener("click", (event) => {
        const item = event.target.closest('[role="option"]');
        if (item && item.parentNode === list) select(i, item);
      });
      list.addEventListener("keydown", (event) => keydown(i, event));
      list.addEventListener("focus", () => { if (!active[i]) focusLine(i); });
      list.addEventListener("wheel", (event) => wheel(i, event), { passive: false });
    });
    // The distance field's first text, the engine's, counts as its first change.
    engine.firstDistance();
    distance.value = taken();
    distanceChanged();
    announcing = true;
    terms[0].focus();
    document.documentElement.setAttribute("data-ready", "");
  }

  // A page that cannot start says so in plain words, and its ready state
  // says "failed": a browser without WebAssembly, or a damaged module.
  function fail(error) {
    const note = document.createElement("p");
    note.className = "failure";
    note.setAttribute("role", "alert");
    note.textContent = "Die Suche kann in diesem Browser nicht starten: " +
      `das Suchprogramm l\u00e4sst sich nicht laden (${error && error.message || error}).`;
    document.querySelector("h1").after(note);
    document.documentElement.setAttribute("data-ready", "failed");
  }

  // The module is small: compiled at once, the page is live with its first
  // task; a browser that refuses to compile on the main thread gets it later.
  try {
    const code = bytesOf("engine");
    let instance = null;
    try {
      instance = new WebAssembly.Instance(new WebAssembly.Module(code), imports);
    } catch (error) {
      Promise.resolve().then(() => WebAssembly.instantiate(code, imports))
        .then((result) => start(result.instance)).catch(fail);
    }
    if (instance) start(instance);
  } catch (error) {
    fail(error);
  }
})();
