// The book's web page in the system's Chromium, headless: the end-to-end
// cases of the window, pasted text the code page lacks, and a table of
// random sessions of typing, clicks and distances, every list compared with
// the tests' model of the search (tests/support/expect).
//
//   node page_test.mjs --expect EXPECT --book NAME,PAGE,WORDINDEX,CONTENTS,CAPTION...
//                      [--markup PAGE,WORDINDEX,CONTENTS,CAPTION] [--screenshot FILE] [--steps N]
// EXPECT is the tests' expect command; each --book names a book's page and
// its files; --markup a book whose caption and headings hold markup; FILE
// receives the page after 40 keys of real typing.
import assert from "node:assert/strict";
import fs from "node:fs";
import { after, before, describe, test } from "node:test";
import { parseArgs } from "node:util";

import { close, launch, open } from "./chromium.mjs";
import { Book, LISTED } from "./expect.mjs";

const { values: ARGS } = parseArgs({ options: {
  expect: { type: "string" }, book: { type: "string", multiple: true },
  markup: { type: "string" }, screenshot: { type: "string" },
  steps: { type: "string", default: "150" } } });
if (!ARGS.expect || !ARGS.book) throw new Error("usage: page_test.mjs --expect EXPECT --book ...");
const EXPECT = ARGS.expect;
const BOOKS = ARGS.book.map((b) => {
  const [name, page, wordindex, contents, caption] = b.split(",");
  return { name, page, wordindex, contents, caption };
});
const MARKUP = ARGS.markup && (([page, wordindex, contents, caption]) =>
  ({ page, wordindex, contents, caption }))(ARGS.markup.split(","));

const FIELDS = ["term1", "term2", "term3", "distance"];
const LISTS = ["hits1", "hits2", "hits3", "results"];

// ------------------------------------------------------------ the page

// What the page shows: the fields' texts, each list's lines and selected
// line, and where the focus is.
function state(page) {
  return page.evaluate((fields, lists) => {
    const $ = (id) => document.getElementById(id);
    const out = { fields: {}, lists: {}, focus: document.activeElement && document.activeElement.id };
    for (const id of fields) out.fields[id] = $(id).value;
    for (const id of lists) {
      const options = [...$(id).children];
      out.lists[id] = {
        lines: options.map((o) => o.textContent),
        roles: options.every((o) => o.getAttribute("role") === "option" && o.children.length === 0),
        selected: options.map((o, i) => (o.getAttribute("aria-selected") === "true" ? i : -1))
          .filter((i) => i >= 0),
        top: $(id).scrollTop,
        // The selected option, as the listbox names it for assistive technology.
        active: $(id).getAttribute("aria-activedescendant") ?
          options.indexOf(document.getElementById($(id).getAttribute("aria-activedescendant"))) : -1,
      };
    }
    return out;
  }, FIELDS, LISTS);
}

// The text as the window's ANSI field gives it to the program, for the
// model: every character of the book's own alphabet is in the code page.
const selectedOf = (list) => (list.selected.length ? list.selected[0] : -1);

// The field's text replaced at once, as pasting or WM_SETTEXT replaces it.
async function setText(page, id, text) {
  await page.evaluate((id, text) => {
    const field = document.getElementById(id);
    field.value = text;
    field.dispatchEvent(new InputEvent("input", { inputType: "insertFromPaste", bubbles: true }));
  }, id, text);
}

async function clickLine(page, list, index) {
  const option = (await page.$$(`#${list} > [role="option"]`))[index];
  await option.scrollIntoView();
  await option.click();
}

async function typeInto(page, id, text) {
  await page.click(`#${id}`);
  await page.keyboard.press("End");
  await page.keyboard.type(text);
}

async function emptyField(page, id) {
  await page.click(`#${id}`);
  await page.keyboard.press("End");
  const n = (await state(page)).fields[id].length;
  for (let i = 0; i < n; i++) await page.keyboard.press("Backspace");
}

// PageDistance of a distance text on the test side: one or two characters
// read as a decimal number with optional leading space and sign, else 0.
function distanceOf(text) {
  if (text.length !== 1 && text.length !== 2) return 0;
  const m = /^[ \t\n\v\f\r]*([+-]?[0-9]+)/.exec(text);
  return m ? parseInt(m[1], 10) : 0;
}

// Every list as the model says it must be for the fields' texts.
async function assertLists(book, s, what) {
  const terms = [s.fields.term1, s.fields.term2, s.fields.term3];
  for (let slot = 0; slot < 3; slot++) {
    const list = s.lists[LISTS[slot]];
    const expected = await book.hitList(terms[slot]);
    assert.deepEqual(list.lines, expected, `${what}: hit list ${slot + 1} for ${JSON.stringify(terms[slot])}`);
    assert.ok(list.roles, `${what}: hit list ${slot + 1} holds only options`);
  }
  const results = await book.resultList(terms, distanceOf(s.fields.distance));
  assert.deepEqual(s.lists.results.lines, results,
    `${what}: result list for ${JSON.stringify(terms)} at ${JSON.stringify(s.fields.distance)}`);
}

// A message line is line 0 and selected; word and range lines are not.
function assertSelection(s, what) {
  for (const id of LISTS) {
    const list = s.lists[id];
    const message = list.lines.length > 0 && list.lines[0].startsWith("[");
    assert.deepEqual(list.selected, message ? [0] : [], `${what}: selection of ${id}`);
    assert.equal(list.active, message ? 0 : -1, `${what}: active descendant of ${id}`);
  }
}

// Typable prefixes of the book, as the Windows end-to-end test picks them.
async function pickTerms(book) {
  // Letters of the code page and digits, capitals included, typed as shown.
  const plain = book.records.filter((r) => /^[A-Za-z0-9\u00C4\u00D6\u00DC\u00DF\u00E4\u00F6\u00FC]+$/.test(r.word) && r.word.length >= 4);
  const few = [];
  for (const { word } of plain) {
    for (let k = 3; k <= word.length; k++) {
      const p = word.slice(0, k);
      const n = (await book.hits(p)).length;
      if (!few.includes(p) && n >= 1 && n <= 30) {
        few.push(p);
        break;
      }
    }
  }
  let term = null;
  for (const p of few) if (!term && (await book.hits(p)).length >= 2) term = p;
  assert.ok(term, "the book has no prefix with 2 to 30 hits");
  let many = null;
  for (const { word } of book.records) {
    for (const k of [1, 2]) {
      const p = word.slice(0, k);
      if (!many && /^[A-Za-z]+$/.test(p) && (await book.hits(p)).length > LISTED) many = p;
    }
    if (many) break;
  }
  assert.ok(many, "the book has no short prefix with more than 100 hits");
  // Two terms whose combination depends on the distance between 0 and 5,
  // from a few prefixes of each beginning.
  const perStart = new Map();
  const candidates = few.filter((p) => {
    const n = perStart.get(p.slice(0, 2)) || 0;
    perStart.set(p.slice(0, 2), n + 1);
    return n < 3;
  }).slice(0, 40);
  let pair = null;
  for (const a of candidates) {
    for (const c of candidates) {
      if (pair || a.slice(0, 2) === c.slice(0, 2)) continue;
      const [at0, at1, at5] = await Promise.all([0, 1, 5].map((d) => book.resultList([a, c, ""], d)));
      if (JSON.stringify(at0) !== JSON.stringify(at5) && !(at1.length === 1 && at1[0] === book.texts.no_combination)) {
        pair = [a, c];
      }
    }
  }
  assert.ok(pair, "the book has no two terms whose combination depends on the distance");
  return { term, many, pair };
}

// Windows-1252 bytes as text, on the test side (Node's own decoder takes
// the code page for Latin-1).
const HIGH = [0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
  0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178];
const cp1252 = (bytes) => String.fromCharCode(...[...bytes].map((b) => (b >= 0x80 && b < 0xA0 ? HIGH[b - 0x80] : b)));

// A small reproducible random source for the sessions.
function random(seed) {
  let x = seed >>> 0 || 1;
  return () => {
    x ^= x << 13; x >>>= 0; x ^= x >>> 17; x ^= x << 5; x >>>= 0;
    return x / 4294967296;
  };
}

function captionOf(file) {
  const raw = fs.readFileSync(file);
  const end = raw.indexOf(0x0a);
  return cp1252(raw.subarray(0, end < 0 ? raw.length : end)).replace(/\r$/, "");
}

// ------------------------------------------------------------ the tests

let browser;
before(async () => { browser = await launch(); });
after(async () => { if (browser) await close(browser); });

for (const info of BOOKS) {
  describe(`the page of ${info.name}`, () => {
    let book, terms, session;
    before(async () => {
      book = await new Book(EXPECT, info.wordindex, info.contents).load();
      terms = await pickTerms(book);
    });
    after(() => book && book.end());

    // Every test opens the page afresh from its file.
    async function fresh() {
      if (session) await session.page.close();
      session = await open(browser, info.page);
      return session.page;
    }
    after(async () => { if (session) await session.page.close(); });

    test("one file, at most the blocks x 1.4 + 100 KB, that fetches nothing", async () => {
      const size = fs.statSync(info.page).size;
      const blocks = fs.statSync(info.wordindex).size + fs.statSync(info.contents).size;
      assert.ok(size <= blocks * 1.4 + 100 * 1024, `${size} bytes for ${blocks} bytes of blocks`);
      await fresh();
      assert.deepEqual(session.requests, [session.url]);
      assert.deepEqual(session.errors, []);
    });

    test("opens with the caption, empty fields and lists, distance 1, focus in the first field", async () => {
      const page = await fresh();
      const caption = captionOf(info.caption);
      assert.equal(await page.title(), caption);
      assert.equal(await page.$eval("h1", (h) => h.textContent), caption);
      const s = await state(page);
      assert.deepEqual(s.fields, { term1: "", term2: "", term3: "", distance: "1" });
      for (const id of LISTS) assert.deepEqual(s.lists[id].lines, [], id);
      assert.equal(s.focus, "term1");
      // The labels and the texts between the fields, as the window has them.
      const labels = await page.$$eval("p.label, .and, .distance label, .distance span",
        (nodes) => nodes.map((n) => n.textContent));
      assert.deepEqual(labels, [
        "Suchbegriffe (ein Stern als erstes Zeichen sucht alle Worte, die den Suchbegriff an beliebiger Stelle enthalten)",
        "&", "&",
        "Gefundene Worte und Seitenzahlen (maximal 100 Worte, maximal 20 Seitenzahlen pro Wort)",
        "Seitenzahlen und Kontext der verkn\u00fcpften Suchbegriffe",
        "Unsch\u00e4rfe bei der Verkn\u00fcpfung:", "Seite(n)"]);
      for (const id of LISTS) {
        assert.equal(await page.$eval(`#${id}`, (l) => l.getAttribute("role")), "listbox", id);
      }
    });

    test("Tab goes through the fields and lists in the dialog's order and round", async () => {
      const page = await fresh();
      const seen = [];
      for (let i = 0; i < 8; i++) {
        await page.keyboard.press("Tab");
        seen.push((await state(page)).focus);
      }
      assert.deepEqual(seen, ["term2", "term3", "hits1", "hits2", "hits3", "results", "distance", "term1"]);
    });

    test("a typed term fills its hit list at once, one term alone no result", async () => {
      const page = await fresh();
      await typeInto(page, "term1", terms.term);
      const s = await state(page);
      assert.equal(s.fields.term1, terms.term);
      assert.deepEqual(s.lists.hits1.lines, await book.hitList(terms.term));
      assert.deepEqual(s.lists.hits1.selected, []);
      assert.deepEqual(s.lists.results.lines, []);
    });

    test("more than 100 hits: the message on top, selected, scrolled to the top; a second term is refused", async () => {
      const page = await fresh();
      await typeInto(page, "term2", terms.many);
      let s = await state(page);
      const hits = s.lists.hits2;
      assert.deepEqual(hits.lines, await book.hitList(terms.many));
      assert.equal(hits.lines.length, 101);
      assert.equal(hits.lines[0], book.texts.too_many_hits);
      assert.deepEqual([hits.selected, hits.top], [[0], 0]);
      // A list scrolled down is filled anew from the top.
      await page.$eval("#hits2", (l) => { l.scrollTop = 400; });
      await page.waitForFunction(() => document.getElementById("hits2").scrollTop > 0);
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r))));
      await setText(page, "term2", terms.many);
      assert.equal((await state(page)).lists.hits2.top, 0);
      await typeInto(page, "term3", terms.term);
      s = await state(page);
      assert.deepEqual(s.lists.results.lines, [book.texts.combine_refused]);
      assert.deepEqual(s.lists.results.selected, [0]);
    });

    test("two terms fill the result list; a result click only highlights; emptying a field takes its term out", async () => {
      const page = await fresh();
      const [a, c] = terms.pair;
      await typeInto(page, "term1", a);
      await typeInto(page, "term3", c);
      let s = await state(page);
      const results = await book.resultList([a, "", c], 1);
      assert.deepEqual(s.lists.results.lines, results);
      await assertLists(book, s, "two terms");
      assertSelection(s, "two terms");
      // Range lines carry their tab, aligned by the list's tab size.
      if (results[0] !== book.texts.no_combination) assert.ok(results.every((l) => l.includes("\t")));
      await clickLine(page, "results", results.length - 1);
      s = await state(page);
      assert.deepEqual(s.lists.results.selected, [results.length - 1]);
      assert.equal(s.lists.results.active, results.length - 1);
      assert.deepEqual(s.lists.results.lines, results);
      assert.deepEqual([s.fields.term1, s.fields.term3], [a, c]);
      await emptyField(page, "term3");
      s = await state(page);
      assert.equal(s.fields.term3, "");
      assert.deepEqual(s.lists.hits3.lines, []);
      assert.deepEqual(s.lists.results.lines, []);
    });

    test("a failing term shows one selected message", async () => {
      const page = await fresh();
      await typeInto(page, "term1", "qx,");
      const s = await state(page);
      assert.deepEqual(s.lists.hits1.lines, await book.hitList("qx,"));
      assert.equal(s.lists.hits1.lines.length, 1);
      assert.deepEqual(s.lists.hits1.selected, [0]);
    });

    test("a click on a word line takes its word; a click on a message line changes nothing", async () => {
      const page = await fresh();
      await typeInto(page, "term2", terms.term);
      const expected = await book.hitList(terms.term);
      const word = expected[1].split(",")[0];
      await clickLine(page, "hits2", 1);
      let s = await state(page);
      assert.equal(s.fields.term2, word);
      assert.deepEqual(s.lists.hits2.lines, await book.hitList(word));
      // A line far down is scrolled into view to be clicked; the list of its
      // word starts at the top.
      await setText(page, "term3", terms.many);
      await clickLine(page, "hits3", 60);
      s = await state(page);
      assert.equal(s.fields.term3, (await book.hitList(terms.many))[60].split(",")[0]);
      assert.equal(s.lists.hits3.top, 0);
      await setText(page, "term1", terms.many);
      await clickLine(page, "hits1", 0);
      s = await state(page);
      assert.equal(s.fields.term1, terms.many);
      assert.deepEqual(s.lists.hits1.lines, await book.hitList(terms.many));
      assert.deepEqual(s.lists.hits1.selected, [0]);
      // The arrow keys select as a click does: the next word line is taken.
      await page.focus("#hits1");
      await page.keyboard.press("ArrowDown");
      s = await state(page);
      assert.equal(s.fields.term1, (await book.hitList(terms.many))[1].split(",")[0]);
      await assertLists(book, s, "after the arrow key");
    });

    // As the Windows test puts lines into the list box from outside: a line
    // the term buffer holds is taken, a longer one is not.
    test("a line of 999 characters is taken, one of 1000 is not", async () => {
      const page = await fresh();
      for (const [length, taken] of [[999, true], [1000, false]]) {
        await page.evaluate((length) => {
          const item = document.createElement("div");
          item.setAttribute("role", "option");
          item.setAttribute("aria-selected", "false");
          item.textContent = "a".repeat(length);
          document.getElementById("hits1").prepend(item);
        }, length);
        await clickLine(page, "hits1", 0);
        const s = await state(page);
        if (taken) {
          assert.equal(s.fields.term1, "a".repeat(999));
          assert.deepEqual(s.lists.hits1.lines, [book.texts.not_found]);
        } else {
          assert.equal(s.fields.term1, "a".repeat(999));
          assert.deepEqual(s.lists.hits1.selected, [0]);
          assert.equal(s.lists.hits1.lines[0].length, 1000);
        }
      }
    });

    test("the distance field takes typed digits only and follows at once", async () => {
      const page = await fresh();
      const [a, c] = terms.pair;
      await typeInto(page, "term1", a);
      await typeInto(page, "term2", c);
      await emptyField(page, "distance");
      await page.keyboard.type("x5y");
      const s = await state(page);
      assert.equal(s.fields.distance, "5");
      assert.deepEqual(s.lists.results.lines, await book.resultList([a, c, ""], 5));
    });

    test("a distance text without a number counts as 0", async () => {
      const page = await fresh();
      const [a, c] = terms.pair;
      await setText(page, "term1", a);
      await setText(page, "term2", c);
      const [at0, at5] = [await book.resultList([a, c, ""], 0), await book.resultList([a, c, ""], 5)];
      assert.notDeepEqual(at0, at5);
      for (const [text, expected] of [["5", at5], ["-", at0], ["5", at5], ["+", at0], ["5", at5],
        ["", at0], ["5", at5], ["123", at0], [" 5", at5], ["-1", [book.texts.no_combination]]]) {
        await setText(page, "distance", text);
        assert.deepEqual((await state(page)).lists.results.lines, expected, `distance ${JSON.stringify(text)}`);
      }
    });

    // Under Wine the window's ANSI field gives the program a best-fit letter
    // or "?" for each UTF-16 code unit the code page lacks (web/cp1252_tables.inc).
    test("pasted characters the code page lacks reach the engine as the window's field gives them", async () => {
      const page = await fresh();
      const [a, c] = terms.pair;
      const cases = [
        // pasted, what the engine is given
        [`\u0100${a.slice(1)}`, `A${a.slice(1)}`],          // A with macron: best fit A
        [`${a}\u4E00`, `${a}?`],                            // no near letter: "?"
        [`${a.slice(0, 1)}\u{1F600}`, `${a.slice(0, 1)}??`], // two code units, two "?"
        [`\uFF21${a.slice(1)}`, `A${a.slice(1)}`],          // fullwidth A
        [`K\u00FCrb`, `K\u00FCrb`],                          // in the code page
      ];
      for (const [pasted, given] of cases) {
        await setText(page, "term1", pasted);
        const s = await state(page);
        assert.equal(s.fields.term1, pasted);
        assert.deepEqual(s.lists.hits1.lines, await book.hitList(given), JSON.stringify(pasted));
      }
      await setText(page, "term1", a);
      await setText(page, "term2", c);
      // The distance field counts code units as the window counts ANSI bytes.
      for (const [pasted, distance] of [["5\u4E00", 5], ["5\u{1F600}", 0], ["\u{1F600}", 0], ["\u2212" + "1", -1]]) {
        await setText(page, "distance", pasted);
        assert.deepEqual((await state(page)).lists.results.lines,
          await book.resultList([a, c, ""], distance), JSON.stringify(pasted));
      }
    });

    test("Enter and Escape change nothing", async () => {
      const page = await fresh();
      await typeInto(page, "term1", terms.term);
      const before = await state(page);
      for (const id of FIELDS) {
        await page.focus(`#${id}`);
        for (const key of ["Enter", "Escape", "NumpadEnter"]) await page.keyboard.press(key);
      }
      assert.deepEqual(await state(page), { ...before, focus: "distance" });
      assert.equal(page.url(), session.url);
    });

    test("random sessions of typing, clicks and distances match the model after every step", async () => {
      const page = await fresh();
      const next = random(0x5eed + info.name.length);
      const pick = (items) => items[Math.floor(next() * items.length)];
      const words = book.records.map((r) => r.word).filter((w) => !/[\t\n]/.test(w));
      const steps = Number(ARGS.steps);
      const log = [];
      for (let step = 0; step < steps; step++) {
        if (step % 50 === 0) await fresh();
        const p = session.page;
        const slot = Math.floor(next() * 3);
        const field = FIELDS[slot];
        const r = next();
        let action;
        if (r < 0.35) {
          const word = pick(words);
          let text = word.slice(0, 1 + Math.floor(next() * Math.min(word.length, 6)));
          if (next() < 0.15) text = "*" + word.slice(1, 3 + Math.floor(next() * 3));
          if (next() < 0.2) text = text.toUpperCase();
          action = `type ${JSON.stringify(text)} into ${field}`;
          await typeInto(p, field, text);
        } else if (r < 0.5) {
          const n = 1 + Math.floor(next() * 3);
          action = `${n} backspaces in ${field}`;
          await p.click(`#${field}`);
          await p.keyboard.press("End");
          for (let i = 0; i < n; i++) await p.keyboard.press("Backspace");
        } else if (r < 0.7) {
          const s = await state(p);
          const lines = s.lists[LISTS[slot]].lines;
          if (!lines.length) continue;
          const index = Math.floor(next() * Math.min(lines.length, 12));
          action = `click line ${index} of ${LISTS[slot]}`;
          const expectedField = lines[index].startsWith("[") ? s.fields[field]
            : selectedOf(s.lists[LISTS[slot]]) === index ? s.fields[field] : lines[index].split(",")[0];
          await clickLine(p, LISTS[slot], index);
          assert.equal((await state(p)).fields[field], expectedField, action);
        } else if (r < 0.8) {
          action = `empty ${field}`;
          await setText(p, field, "");
        } else if (r < 0.92) {
          const text = pick(["0", "1", "2", "3", "5", "9", "12", "40", "99"]);
          action = `type distance ${text}`;
          await emptyField(p, "distance");
          await p.keyboard.type(text);
        } else {
          const text = pick(["", "-1", "+", " 7", "123", "x", "-", "07"]);
          action = `paste distance ${JSON.stringify(text)}`;
          await setText(p, "distance", text);
        }
        log.push(action);
        const s = await state(p);
        const what = `step ${step} (${log.slice(-4).join("; ")})`;
        await assertLists(book, s, what);
        assertSelection(s, what);
      }
    });

    if (ARGS.screenshot && info === BOOKS[0]) {
      test("40 keys of real typing, then a look at the page", async () => {
        const page = await fresh();
        const [a, c] = terms.pair;
        const last = terms.term.slice(-1);
        const keys = [...a, "Tab", ...c, "Tab", ...terms.term];
        while (keys.length < 39) keys.push("Backspace", last);
        if (keys.length < 40) keys.push("End");
        for (const key of keys) {
          if (key.length > 1) await page.keyboard.press(key);
          else await page.keyboard.type(key);
        }
        const s = await state(page);
        assert.deepEqual([s.fields.term1, s.fields.term2, s.fields.term3], [a, c, terms.term]);
        await assertLists(book, s, "after 40 keys");
        await (await page.$("main")).screenshot({ path: ARGS.screenshot });
      });
    }
  });
}

// Headings and a caption are the book's text: whatever they hold is shown as
// text, never taken as markup.
if (MARKUP) {
  describe("a book whose caption and headings hold markup", () => {
    test("shows them as text and runs none of it", async () => {
      const book = await new Book(EXPECT, MARKUP.wordindex, MARKUP.contents).load();
      const { page, errors } = await open(browser, MARKUP.page);
      try {
        const caption = captionOf(MARKUP.caption);
        assert.ok(caption.includes("<script>") && caption.includes("<img"), caption);
        assert.equal(await page.title(), caption);
        assert.equal(await page.$eval("h1", (h) => h.textContent), caption);
        for (const [a, c, distance] of [["apfel", "kern", 0], ["birne", "kern", 1], ["apfel", "birne", 2]]) {
          await setText(page, "term1", a);
          await setText(page, "term2", c);
          await setText(page, "distance", String(distance));
          const s = await state(page);
          const expected = await book.resultList([a, c, ""], distance);
          assert.ok(expected.some((line) => /<(img|b|script)/.test(line)), expected.join("\n"));
          await assertLists(book, s, `${a} & ${c} at ${distance}`);
        }
        assert.deepEqual(await page.evaluate(() => ({
          pwned: window.__pwned === undefined ? "nothing ran" : window.__pwned,
          elements: document.querySelectorAll("img, b, i, script:not([type]), title").length,
          scripts: document.scripts.length,
          options: [...document.querySelectorAll("[role=listbox] *")].every((e) => e.getAttribute("role") === "option"),
        })), { pwned: "nothing ran", elements: 2, scripts: 4, options: true });
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
        book.end();
      }
    });
  });
}
