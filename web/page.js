// The page's shell around the engine: it hands a field's text to the engine
// and shows the lines the engine gives back. Every rule of the search, of the
// lines and of the lists is the engine's (web/page.cpp, engine/lists.cpp).
"use strict";
(function () {
  const $ = (id) => document.getElementById(id);
  const dialog = $("dialog");
  const terms = [$("term1"), $("term2"), $("term3")];
  const distance = $("distance");
  const RESULTS = 3;
  let engine = null;
  let memory = null;
  let textSize = 0;  // code units of the exchange buffer before its terminator

  // Per list box: its element and the count shown above it; the lines the
  // engine is filling in, shown whole when it returns; the selected option
  // (data-selected, as the window's list box selects: a message line, a
  // clicked result line), so that moving it touches two lines, not all; the
  // active option, the one the keys are on, named by aria-activedescendant
  // and the one assistive technology is told is selected (in a hit list not
  // the window's selection, since taking a word rebuilds the list); the
  // message it shows; whether the last change changed it, for the
  // announcement; the wheel's rest of a line.
  const lists = ["hits1", "hits2", "hits3", "results"].map((id) => ({
    element: $(id), count: $(`${id}-count`), filling: null, chosen: null, active: null,
    message: null, changed: false, wheeled: 0,
  }));

  function bytesOf(id) {
    const text = $(id).textContent.trim();
    if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  // ---------------------------------------------------------------- the book's PDF
  // Where the book's PDF is published beside the page, the builder's map from
  // a printed page to the PDF page that prints it: each page number of a hit
  // line and the first of a result line opens the PDF there.
  const pdf = (() => {
    const data = $("book-pdf");
    if (!data) return null;
    try {
      const { file, pages } = JSON.parse(data.textContent);
      const at = new Map();
      for (const [printed, page] of Object.entries(pages)) {
        if (/^[1-9]\d*$/.test(printed) && Number.isInteger(page) && page > 0) at.set(printed, page);
      }
      return { base: `${encodeURIComponent(file)}#page=`, at };
    } catch (error) {
      return null;  // a page without links rather than no page
    }
  })();

  function pageLink(number) {
    const page = pdf.at.get(number);
    if (page === undefined) return number;
    const link = document.createElement("span");
    link.className = "page";
    link.dataset.href = pdf.base + page;
    link.textContent = number;
    return link;
  }

  // A hit line ends in its pages (", 101, 105"), a result line starts with its
  // first one; the rest of the line stays text.
  function linkPages(list, item, line) {
    if (list === lists[RESULTS]) {
      const first = /^\d+/.exec(line);
      if (first) item.replaceChildren(pageLink(first[0]), line.slice(first[0].length));
      return;
    }
    const pages = /(?:, \d+)+$/.exec(line);
    if (!pages) return;
    const parts = [line.slice(0, pages.index)];
    for (const number of pages[0].slice(2).split(", ")) parts.push(", ", pageLink(number));
    item.replaceChildren(...parts);
  }

  // A result line as it is said: "Seiten 135 bis 136: 3 Benutzerhandbuch,
  // 3.10 ..." for "135 - 136<tab>3 Benutzerhandbuch --- 3.10 ...".
  function spoken(line) {
    const range = /^(\d+)(?: - (\d+))?\t([^]*)$/.exec(line);
    if (!range) return line.replace(/^\[(.*)\]$/, "$1");
    const where = range[2] ? `Seiten ${range[1]} bis ${range[2]}` : `Seite ${range[1]}`;
    return range[3] ? `${where}: ${range[3].split(" --- ").join(", ")}` : where;
  }

  // ---------------------------------------------------------------- lists
  function text(pointer, length) {
    return String.fromCharCode.apply(null, new Uint16Array(memory.buffer, pointer, length));
  }

  const imports = {
    page: {
      clear(list) { lists[list].filling = { lines: [], message: null }; },
      append(list, pointer, length) { lists[list].filling.lines.push(text(pointer, length)); },
      message(list, pointer, length) {
        const filling = lists[list].filling;
        filling.message = text(pointer, length);
        filling.lines.unshift(filling.message);
      },
    },
  };

  function setLine(list, item, line) {
    item.textContent = line;  // lines hold book text: never markup
    if (list === lists[RESULTS]) item.setAttribute("aria-label", spoken(line));
    if (pdf) linkPages(list, item, line);
  }

  function option(list, line) {
    const item = document.createElement("div");
    item.setAttribute("role", "option");
    setLine(list, item, line);
    return item;
  }

  function choose(list, item) {
    const old = list.chosen;
    if (old === item) return;
    if (old) old.removeAttribute("data-selected");
    list.chosen = item;
    if (item) item.setAttribute("data-selected", "");
  }

  function activate(list, item) {
    const old = list.active;
    if (old === item) return;
    if (old) {
      old.removeAttribute("id");
      old.removeAttribute("aria-selected");
    }
    list.active = item;
    if (item) {
      item.id = `${list.element.id}-active`;
      item.setAttribute("aria-selected", "true");
      list.element.setAttribute("aria-activedescendant", item.id);
    } else {
      list.element.removeAttribute("aria-activedescendant");
    }
  }

  // A list with the focus is on its selected line, else on its first.
  function focusLine(list) {
    const box = list.element;
    activate(list, document.activeElement === box ? list.chosen || box.firstElementChild : null);
  }

  // The list's options take the new lines in place: a line's text is set
  // only where it differs, options are added or taken away at the end, so
  // that Chromium styles, lays out and paints only the lines that changed.
  function fill(list, lines, message) {
    const box = list.element;
    const items = box.children;
    const kept = Math.min(items.length, lines.length);
    for (let k = 0; k < kept; k++) {
      if (items[k].textContent !== lines[k]) setLine(list, items[k], lines[k]);
    }
    if (lines.length === 0) {
      box.replaceChildren();  // a third quicker than a range for the whole list
    } else if (items.length > lines.length) {
      const range = document.createRange();
      range.setStartBefore(items[lines.length]);
      range.setEndAfter(box.lastChild);
      range.deleteContents();
    } else if (items.length < lines.length) {
      const added = document.createDocumentFragment();
      for (let k = kept; k < lines.length; k++) added.append(option(list, lines[k]));
      box.append(added);
    }
    // The line a focused list comes to is a new option: assistive technology
    // meets it with its own name, never the name of the line it replaced.
    if (lines.length && document.activeElement === box) items[0].replaceWith(option(list, lines[0]));
    choose(list, message === null ? null : items[0]);
    list.message = message;
    focusLine(list);
  }

  function show() {
    // Where the lists stand, read before any of them changes: the page's
    // layout is up to date but for the field, so reading costs nothing (an
    // empty list is not read: at the start the page has no layout yet).
    const scrolled = lists.map((list) => list.filling && list.element.firstChild !== null &&
      list.element.scrollTop !== 0);
    lists.forEach((list, i) => {
      const next = list.filling;
      if (!next) return;
      list.filling = null;
      fill(list, next.lines, next.message);
      list.changed = true;
      counted(i);
      shown(i, next.lines.length > 0);
      // Back to the top, as a list box filled anew; a list at the top is
      // left alone, so that no layout is forced here.
      if (scrolled[i]) list.element.scrollTop = 0;
    });
    if (announcing) {
      announceLater();
      keepLater();
    }
  }

  // Which lists hold lines, for the phone's layout: set only when it changes.
  function shown(i, any) {
    if (i === RESULTS) dialog.toggleAttribute("data-results", any);
    else lists[i].element.parentNode.classList.toggle("empty", !any);
  }

  // ---------------------------------------------------------------- counts and announcements
  function found(list, one, many) {
    if (list.message !== null) return list.message.replace(/^\[(.*)\]$/, "$1");
    const n = list.element.children.length;
    return n === 0 ? `keine ${many}` : `${n} ${n === 1 ? one : many}`;
  }

  // Above each hit list its term and what it found, above the result list
  // the number of its places: shown, as the announcement says them.
  function counted(i) {
    const list = lists[i];
    if (i === RESULTS) {
      const n = list.element.children.length;
      list.count.textContent = list.message !== null || n === 0 ? "" : `${n} ${n === 1 ? "Stelle" : "Stellen"}`;
      return;
    }
    const term = terms[i].value;
    list.count.textContent = term === "" ? terms[i].getAttribute("aria-label")
      : `${terms[i].getAttribute("aria-label")} \u201E${term}\u201C: ${found(list, "Wort", "Worte")}`;
  }

  // What the last change found is said once the reader pauses, in the one
  // polite live region: each changed hit list's count or message, and the
  // result list's once it has lines. Nothing is said per keystroke, never
  // the lines, and never again what was said last.
  const status = $("status");
  const PAUSE = 600;  // ms without a change
  let announcing = false;  // not for the page's own first fill
  let pending = 0;
  let said = "";

  function announceLater() {
    clearTimeout(pending);
    pending = setTimeout(announce, PAUSE);
  }

  function announce() {
    const parts = [];
    for (let i = 0; i < RESULTS; i++) {
      if (lists[i].changed) parts.push(`${terms[i].getAttribute("aria-label")}: ${found(lists[i], "Wort", "Worte")}`);
    }
    const results = lists[RESULTS];
    if (results.element.children.length) parts.push(`Ergebnis: ${found(results, "Zeile", "Zeilen")}`);
    lists.forEach((list) => { list.changed = false; });
    const sentence = parts.length ? `${parts.join(". ")}.` : "";
    if (sentence === "" || sentence === said) return;
    said = sentence;
    status.textContent = sentence;
  }

  // ---------------------------------------------------------------- the search in the address
  // "#t1=...&t2=...&t3=...&d=..." (UTF-8, percent-encoded): the fields as
  // they stand, written KEEP ms after the last change, after the frame that
  // shows it and at most ten times a second (a browser limits how often a
  // page may change its address), and read when the page opens.
  const KEEP = 100;  // ms
  let firstDistance = "";
  let keeping = 0;

  function keepLater() {
    clearTimeout(keeping);
    keeping = setTimeout(keep, KEEP);
  }

  function keep() {
    clearTimeout(keeping);
    const parts = [];
    terms.forEach((field, slot) => {
      if (field.value !== "") parts.push(`t${slot + 1}=${encodeURIComponent(field.value)}`);
    });
    if (distance.value !== firstDistance) parts.push(`d=${encodeURIComponent(distance.value)}`);
    const address = parts.length ? `#${parts.join("&")}` : location.pathname + location.search;
    if (address === (location.hash || location.pathname + location.search)) return;
    try {
      history.replaceState(history.state, "", address);
    } catch (error) {
      // The browser refused for now; the next pause writes it.
    }
  }

  // The fields an address names, as if typed in the dialog's order.
  function search(hash) {
    const given = new Map();
    for (const part of hash.replace(/^#/, "").split("&")) {
      const [key, value] = part.split("=", 2);
      try {
        if (value !== undefined && /^(t[123]|d)$/.test(key)) given.set(key, decodeURIComponent(value));
      } catch (error) {
        // Not percent-encoded UTF-8: the field is left as it is.
      }
    }
    terms.forEach((field, slot) => {
      const value = given.has(`t${slot + 1}`) ? given.get(`t${slot + 1}`) : "";
      if (field.value !== value) {
        field.value = value;
        termChanged(slot);
      }
    });
    const d = given.has("d") ? given.get("d") : firstDistance;
    if (distance.value !== d) {
      distance.value = d;
      distanceChanged();
    }
  }

  // ---------------------------------------------------------------- fields
  // The exchange buffer takes the engine's text size in code units and a
  // terminator: the engine sees what the window's field would give it, and
  // a longer text as too long.
  function hand(value) {
    const buffer = new Uint16Array(memory.buffer, engine.field(), textSize + 1);
    const n = Math.min(value.length, textSize);
    for (let i = 0; i < n; i++) buffer[i] = value.charCodeAt(i);
    buffer[n] = 0;
  }

  // The text the engine left in the exchange buffer.
  function taken() {
    const buffer = new Uint16Array(memory.buffer, engine.field(), textSize + 1);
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
    const list = lists[i];
    if (item !== list.chosen) {
      choose(list, item);
      if (i !== RESULTS && hitSelected(i, item.textContent)) return;
    }
    activate(list, item);
  }

  // Escape empties a term field, ArrowDown goes on to its hit list.
  function fieldKey(slot, event) {
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey || event.isComposing) return;
    const field = terms[slot];
    if (event.key === "Escape" && field.value !== "") {
      event.preventDefault();
      field.value = "";
      termChanged(slot);
    } else if (event.key === "ArrowDown" && lists[slot].element.firstElementChild) {
      event.preventDefault();
      lists[slot].element.focus();
    }
  }

  // One line of a list's text (a line wrapped in its option takes more).
  const lineHeight = (box) => parseFloat(getComputedStyle(box.firstElementChild).lineHeight);

  // PageDown goes to the last line the list shows whole, and from there a
  // list's height further; PageUp the same upwards. Lines that wrap count as
  // what they take, so no line is skipped that was never in view.
  function paged(list, at, down) {
    const box = list.element;
    const items = box.children;
    const top = box.scrollTop;
    const bottom = top + box.clientHeight;
    const end = (item) => item.offsetTop + item.offsetHeight;
    if (down) {
      let to = at;
      const edge = end(items[at]) <= bottom + 0.5 ? bottom : items[at].offsetTop + box.clientHeight;
      while (to + 1 < items.length && end(items[to + 1]) <= edge + 0.5) to++;
      if (to === at && end(items[at]) <= bottom + 0.5 && at + 1 < items.length) {
        // The line at the bottom: a view further down, from this line.
        const further = items[at].offsetTop + box.clientHeight;
        while (to + 1 < items.length && end(items[to + 1]) <= further + 0.5) to++;
      }
      return Math.max(to, Math.min(at + 1, items.length - 1));
    }
    let to = at;
    const edge = items[at].offsetTop >= top - 0.5 ? top : end(items[at]) - box.clientHeight;
    while (to > 0 && items[to - 1].offsetTop >= edge - 0.5) to--;
    if (to === at && items[at].offsetTop >= top - 0.5 && at > 0) {
      const further = end(items[at]) - box.clientHeight;
      while (to > 0 && items[to - 1].offsetTop >= further - 0.5) to--;
    }
    return Math.min(to, Math.max(at - 1, 0));
  }

  // The arrow keys, Home, End, PageUp and PageDown move the active line; in
  // the result list the selection follows it. A letter goes to the next line
  // that starts with the letters typed (the same letter again: the next line
  // with that letter).
  const MOVES = {
    ArrowDown: (list, at) => at + 1, ArrowUp: (list, at) => at - 1,
    PageDown: (list, at) => paged(list, at, true), PageUp: (list, at) => paged(list, at, false),
    Home: () => 0, End: () => Infinity,
  };
  const TYPED_PAUSE = 1000;  // ms after which letters start a new prefix
  let typed = "";
  let typedAt = 0;

  function typeAhead(list, at, key) {
    const now = performance.now();
    typed = now - typedAt > TYPED_PAUSE ? key : typed + key;
    typedAt = now;
    const again = [...typed].every((c) => c === typed[0]);
    const prefix = again ? typed[0] : typed;
    const items = list.element.children;
    for (let k = 0; k < items.length; k++) {
      const index = (at + (again ? 1 : 0) + k) % items.length;
      if (items[index].textContent.toLowerCase().startsWith(prefix)) return index;
    }
    return at;
  }

  function move(i, item) {
    const list = lists[i];
    activate(list, item);
    if (i === RESULTS) choose(list, item);
    item.scrollIntoView({ block: "nearest" });
  }

  function keydown(i, event) {
    const list = lists[i];
    const items = list.element.children;
    const moving = MOVES[event.key];
    if (pdfKey(list, event)) return;
    if (event.altKey || event.ctrlKey || event.metaKey || !items.length) return;
    const at = Math.max(0, Array.prototype.indexOf.call(items, list.active));
    if (moving) {
      event.preventDefault();
      typed = "";
      move(i, items[Math.max(0, Math.min(items.length - 1, moving(list, at)))]);
    } else if (event.key === "Enter" || (event.key === " " && typed === "")) {
      event.preventDefault();
      if (list.active) select(i, list.active);
    } else if ([...event.key].length === 1) {
      event.preventDefault();
      move(i, items[typeAhead(list, at, event.key.toLowerCase())]);
    }
  }

  // A page number that links to the PDF opens it as a link does: here, or in
  // a new tab with Ctrl, Shift or the middle button.
  function follow(event) {
    const link = event.target.closest(".page");
    if (!link || (event.type === "auxclick" && event.button !== 1)) return false;
    event.preventDefault();
    const apart = event.type === "auxclick" || event.ctrlKey || event.metaKey || event.shiftKey;
    if (apart) window.open(link.dataset.href, "_blank", "noopener");
    else location.assign(link.dataset.href);
    return true;
  }

  // The keyboard's way to a line's page: Alt+Enter opens the PDF at the
  // first linked page of the line the keys are on, as a click on it does.
  // Alt is the one modifier a list box leaves free: Enter and Space take the
  // word, letters go to lines, Shift and Ctrl with Enter mean a new window
  // to a browser, and no browser binds Alt+Enter inside a page.
  const PDF_KEY = "Alt+Enter";

  function pdfKey(list, event) {
    if (!pdf || event.key !== "Enter" || !event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return false;
    const link = list.active && list.active.querySelector(".page");
    if (!link) return false;
    event.preventDefault();
    location.assign(link.dataset.href);
    return true;
  }

  // The key is told to assistive technology as the lists' shortcut and their
  // description, and shown beside the result list's label (not on a phone,
  // which has no such key).
  function offerPdfKey() {
    const hint = document.createElement("span");
    hint.id = "pdf-key";
    hint.className = "keyhint";
    hint.textContent = "Alt+Eingabe \u00F6ffnet die erste Seite einer Zeile im PDF";
    $("results-count").after(hint);
    for (const list of lists) {
      const box = list.element;
      box.setAttribute("aria-keyshortcuts", PDF_KEY);
      const described = box.getAttribute("aria-describedby");
      box.setAttribute("aria-describedby", described ? `${described} ${hint.id}` : hint.id);
    }
  }

  // The wheel scrolls a list by whole lines, as a list box scrolls; at the
  // list's end it scrolls the page instead, so a list never holds the page.
  function wheel(list, event) {
    const box = list.element;
    const items = box.children;
    if (event.ctrlKey || !items.length || Math.abs(event.deltaX) > Math.abs(event.deltaY)) return;
    const end = box.scrollHeight - box.clientHeight;
    const down = event.deltaY > 0;
    if (event.deltaY === 0 || (down ? box.scrollTop >= end - 0.5 : box.scrollTop <= 0.5)) {
      list.wheeled = 0;
      return;
    }
    event.preventDefault();
    const line = lineHeight(box);
    const unit = [1, line, box.clientHeight][event.deltaMode] || 1;
    list.wheeled += event.deltaY * unit;
    const n = Math.trunc(list.wheeled / line);
    if (n === 0) return;
    list.wheeled -= n * line;
    // The line at the top (the last one starting at or above it), found by halves.
    const top = box.scrollTop + 0.5;
    let low = 0;
    let high = items.length - 1;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (items[middle].offsetTop <= top) low = middle;
      else high = middle - 1;
    }
    const cut = items[low].offsetTop < top - 1;  // the top line shown in part
    const to = Math.max(0, Math.min(items.length - 1, low + n + (n < 0 && cut ? 1 : 0)));
    box.scrollTop = Math.min(items[to].offsetTop, end);
  }

  // The distance field takes typed digits only; pasted text goes in as it is.
  distance.addEventListener("beforeinput", (event) => {
    if (event.inputType === "insertText" && event.data && /[^0-9]/.test(event.data)) {
      event.preventDefault();
    }
  });

  // On a phone the hit lists of the other fields shrink while a term is
  // typed; a tap on the caption or a label shows it whole.
  document.addEventListener("focusin", (event) => {
    const slot = terms.indexOf(event.target);
    if (slot >= 0) dialog.dataset.typing = String(slot + 1);
    else delete dialog.dataset.typing;
  });
  for (const shortened of document.querySelectorAll("h1, p.label")) {
    shortened.addEventListener("click", () => shortened.classList.toggle("whole"));
  }

  function start(instance) {
    engine = instance.exports;
    memory = engine.memory;
    textSize = engine.textSize();
    const wordIndex = bytesOf("wordindex");
    const contents = bytesOf("contents");
    const base = memory.buffer.byteLength;
    memory.grow(Math.ceil((wordIndex.length + contents.length) / 65536));
    new Uint8Array(memory.buffer, base, wordIndex.length).set(wordIndex);
    new Uint8Array(memory.buffer, base + wordIndex.length, contents.length).set(contents);
    engine.bind(base, base + wordIndex.length);

    terms.forEach((field, slot) => {
      field.addEventListener("input", () => termChanged(slot));
      field.addEventListener("keydown", (event) => fieldKey(slot, event));
    });
    distance.addEventListener("input", distanceChanged);
    lists.forEach((list, i) => {
      const box = list.element;
      box.addEventListener("click", (event) => {
        if (follow(event)) return;
        const item = event.target.closest('[role="option"]');
        if (item && item.parentNode === box) select(i, item);
      });
      box.addEventListener("auxclick", follow);
      box.addEventListener("keydown", (event) => keydown(i, event));
      box.addEventListener("focus", () => { if (!list.active) focusLine(list); });
      box.addEventListener("wheel", (event) => wheel(list, event), { passive: false });
    });
    // The distance field's first text, the engine's, counts as its first change.
    engine.firstDistance();
    firstDistance = taken();
    distance.value = firstDistance;
    distanceChanged();
    for (let i = 0; i < RESULTS; i++) counted(i);
    if (pdf) offerPdfKey();
    search(location.hash);
    announcing = true;
    window.addEventListener("hashchange", () => search(location.hash));
    window.addEventListener("pagehide", keep);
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
