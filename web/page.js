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
  // engine returns: its lines and which one is selected.
  const filling = [null, null, null, null];

  function text(pointer, length) {
    return String.fromCharCode.apply(null, new Uint16Array(memory.buffer, pointer, length));
  }

  const imports = {
    page: {
      clear(list) { filling[list] = { lines: [], selected: -1 }; },
      append(list, pointer, length) { filling[list].lines.push(text(pointer, length)); },
      message(list, pointer, length) {
        filling[list].lines.unshift(text(pointer, length));
        filling[list].selected = 0;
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

  // Each list's selected option, so that moving the selection touches two
  // lines, not all of them.
  const chosen = [null, null, null, null];

  // The selected line carries the list's one option id, so that assistive
  // technology follows the selection (aria-activedescendant).
  function choose(i, item) {
    const list = lists[i];
    const old = chosen[i];
    if (old === item) return;
    if (old) {
      old.setAttribute("aria-selected", "false");
      old.removeAttribute("id");
    }
    chosen[i] = item;
    if (item) {
      item.setAttribute("aria-selected", "true");
      item.id = `${list.id}-selected`;
      list.setAttribute("aria-activedescendant", item.id);
    } else {
      list.removeAttribute("aria-activedescendant");
    }
  }

  // The list's options take the new lines in place: a line's text is set
  // only where it differs, options are added or taken away at the end, so
  // that Chromium styles, lays out and paints only the lines that changed.
  function fill(i, lines, selected) {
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
    choose(i, selected >= 0 ? items[selected] : null);
  }

  function show() {
    // Where the lists stand, read before any of them changes: the page's
    // layout is up to date but for the field, so reading costs nothing.
    const scrolled = filling.map((next, i) => next && (lists[i].scrollTop !== 0 ||
      lists[i].scrollLeft !== 0));
    filling.forEach((next, i) => {
      if (!next) return;
      filling[i] = null;
      fill(i, next.lines, next.selected);
      // Back to the top, as a list box filled anew; a list at the top is
      // left alone, so that no layout is forced here.
      if (scrolled[i]) {
        lists[i].scrollTop = 0;
        lists[i].scrollLeft = 0;
      }
    });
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
    if (!engine.takeHit()) return;
    const buffer = new Uint16Array(memory.buffer, engine.field(), 1001);
    let n = 0;
    while (buffer[n] !== 0) n++;
    terms[slot].value = text(engine.field(), n);
    termChanged(slot);
  }

  // A click or an arrow key selects a line; a hit list reports a change of
  // its selection, the result list only highlights.
  function select(index, i) {
    const items = lists[i].children;
    if (index < 0 || index >= items.length || items[index] === chosen[i]) return;
    choose(i, items[index]);
    items[index].scrollIntoView({ block: "nearest" });
    if (i !== RESULTS) hitSelected(i, items[index].textContent);
  }

  function selectedIndex(i) {
    return Array.prototype.indexOf.call(lists[i].children, chosen[i]);
  }

  // Tab goes round the dialog: from the last stop to the first and back.
  const stops = [terms[0], terms[1], terms[2], lists[0], lists[1], lists[2], lists[3], distance];
  document.addEventListener("keydown", (event) => {
    if (event.key !== "Tab") return;
    const at = stops.indexOf(document.activeElement);
    const to = event.shiftKey ? (at <= 0 ? stops.length - 1 : -1) : (at === stops.length - 1 ? 0 : -1);
    if (at < 0 || to < 0) return;
    event.preventDefault();
    stops[to].focus();
  });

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
        if (item && item.parentNode === list) {
          select(Array.prototype.indexOf.call(list.children, item), i);
        }
      });
      list.addEventListener("keydown", (event) => {
        const at = selectedIndex(i);
        const last = list.children.length - 1;
        const to = { ArrowDown: at + 1, ArrowUp: Math.max(at - 1, 0), Home: 0, End: last }[event.key];
        if (to === undefined) return;
        event.preventDefault();
        select(to, i);
      });
    });
    // The distance field's first text counts as its first change.
    distanceChanged();
    terms[0].focus();
    document.documentElement.setAttribute("data-ready", "");
  }

  // The module is small: compiled at once, the page is live with its first
  // task; a browser that refuses to compile on the main thread gets it later.
  const code = bytesOf("engine");
  let instance = null;
  try {
    instance = new WebAssembly.Instance(new WebAssembly.Module(code), imports);
  } catch (error) {
    WebAssembly.instantiate(code, imports).then((result) => start(result.instance));
  }
  if (instance) start(instance);
})();
