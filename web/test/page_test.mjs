// The book's web page in one of the system's browsers, headless: the
// end-to-end cases of the window, pasted text the code page lacks, the
// keyboard, the names and announcements a screen reader gets, the layout on
// a desktop, a phone and at 200 % zoom, and a table of random sessions of
// typing, clicks and distances, every list compared with the tests' model of
// the search (tests/support/expect).
//
//   node page_test.mjs --browser chromium|firefox --expect EXPECT
//                      --book NAME,PAGE,WORDINDEX,CONTENTS,CAPTION...
//                      [--markup PAGE,WORDINDEX,CONTENTS,CAPTION]
//                      [--pdfbook PAGE,WORDINDEX,CONTENTS,PDF] [--screenshot FILE] [--steps N]
// EXPECT is the tests' expect command; each --book names a book's page and
// its files; --markup a book whose caption and headings hold markup;
// --pdfbook a book whose page links its page numbers to its PDF; FILE
// receives the page after 40 keys of real typing on a desktop of 1920x1080,
// FILE with "-phone" before its extension after two terms on a phone with
// its keyboard up ("-zoom": at 200 %, "-contrast": in a contrast theme,
// "-dark": in a dark scheme, "-phone-keys": on the phone after the 40 keys).
import assert from "node:assert/strict";
import fs from "node:fs";
import { after, before, describe, test } from "node:test";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { execFileSync } from "node:child_process";
import { pathToFileURL } from "node:url";
import { parseArgs } from "node:util";

import { close, launch, open } from "./browser.mjs";
import { Book, LISTED } from "./expect.mjs";

const { values: ARGS } = parseArgs({ options: {
  browser: { type: "string", default: "chromium" }, expect: { type: "string" }, book: { type: "string", multiple: true },
  markup: { type: "string" }, pdfbook: { type: "string" }, screenshot: { type: "string" },
  steps: { type: "string", default: "150" } } });
if (!ARGS.expect || !ARGS.book) throw new Error("usage: page_test.mjs --expect EXPECT --book ...");
const EXPECT = ARGS.expect;
const BOOKS = ARGS.book.map((b) => {
  const [name, page, wordindex, contents, caption] = b.split(",");
  return { name, page, wordindex, contents, caption };
});
const MARKUP = ARGS.markup && (([page, wordindex, contents, caption]) =>
  ({ page, wordindex, contents, caption }))(ARGS.markup.split(","));
const PDFBOOK = ARGS.pdfbook && (([page, wordindex, contents, pdf]) =>
  ({ page, wordindex, contents, pdf }))(ARGS.pdfbook.split(","));

const BROWSER = ARGS.browser;
const AXE = fs.readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf-8");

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
        // Options, holding at most the links of their page numbers.
        roles: options.every((o) => o.getAttribute("role") === "option" &&
          [...o.children].every((c) => c.matches("span.page") && c.children.length === 0)),
        links: options.map((o) => [...o.querySelectorAll(".page")].map((c) => [c.textContent, c.dataset.href])),
        // The window's selection (data-selected), and the options assistive
        // technology is told are selected.
        selected: options.map((o, i) => (o.hasAttribute("data-selected") ? i : -1)).filter((i) => i >= 0),
        told: options.map((o, i) => (o.getAttribute("aria-selected") === "true" ? i : -1)).filter((i) => i >= 0),
        top: $(id).scrollTop,
        // The selected option, as the listbox names it for assistive technology.
        // -2: it names what is no option of the list.
        active: !$(id).hasAttribute("aria-activedescendant") ? -1 :
          ((at) => (at < 0 ? -2 : at))(options.indexOf(document.getElementById($(id).getAttribute("aria-activedescendant")))),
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

// The key that opens the PDF at a line's page.
async function altEnter(page) {
  await page.keyboard.down("Alt");
  await page.keyboard.press("Enter");
  await page.keyboard.up("Alt");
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
  // A book without its PDF: no line links anywhere.
  if (!book.pdf) {
    for (const id of LISTS) assert.ok(s.lists[id].links.every((l) => l.length === 0), `${what}: links in ${id}`);
  }
  const results = await book.resultList(terms, distanceOf(s.fields.distance));
  assert.deepEqual(s.lists.results.lines, results,
    `${what}: result list for ${JSON.stringify(terms)} at ${JSON.stringify(s.fields.distance)}`);
}

// A message line is line 0 and selected; word and range lines are not. A
// list filled anew while it has the focus is on its selected line, else on
// its first; one without the focus has no active line. Only the line the
// keys are on is told to be selected, so that a selection the reader did
// not make moves no screen reader's focus.
function assertSelection(s, what) {
  for (const id of LISTS) {
    const list = s.lists[id];
    const message = list.lines.length > 0 && list.lines[0].startsWith("[");
    assert.deepEqual(list.selected, message ? [0] : [], `${what}: selection of ${id}`);
    if (s.focus === id) {
      const active = !list.lines.length ? -1 : list.selected.length ? list.selected[0] : 0;
      assert.equal(list.active, active, `${what}: active descendant of ${id}`);
    } else {
      assert.ok(list.active >= -1, `${what}: active descendant of ${id} is no option of it`);
    }
    assert.deepEqual(list.told, list.active >= 0 ? [list.active] : [], `${what}: aria-selected in ${id}`);
  }
}

// Whether line `index` of a list is inside the list's view.
function visible(page, list, index) {
  return page.$eval(`#${list}`, (l, index) => {
    const o = l.children[index].getBoundingClientRect();
    const box = l.getBoundingClientRect();
    return o.top >= box.top + l.clientTop - 0.5 && o.bottom <= box.top + l.clientTop + l.clientHeight + 0.5;
  }, index);
}

// The first and last lines a list shows whole.
function shownWhole(page, list) {
  return page.$eval(`#${list}`, (l) => {
    const top = l.getBoundingClientRect().top + l.clientTop;
    const bottom = top + l.clientHeight;
    const whole = [...l.children].map((o, i) => {
      const r = o.getBoundingClientRect();
      return r.top >= top - 0.5 && r.bottom <= bottom + 0.5 ? i : -1;
    }).filter((i) => i >= 0);
    return [whole[0], whole[whole.length - 1]];
  });
}

// Presses a key in a list; PageDown goes to the last line shown whole, or
// from there to the last line of the view that follows on from it (PageUp
// the same upwards): no line is passed that was never in view. Gives the
// active line.
async function pressIn(page, list, key) {
  const before = await shownWhole(page, list);
  const from = (await state(page)).lists[list].active;
  await page.keyboard.press(key);
  const at = (await state(page)).lists[list].active;
  if (key !== "PageDown" && key !== "PageUp") return at;
  const after = await shownWhole(page, list);
  const what = `${key} in ${list} from ${from} (shown whole ${before}) to ${at} (shown whole ${after})`;
  if (key === "PageDown") {
    if (from < before[1]) assert.equal(at, before[1], what);
    else assert.ok(at === after[1] && after[0] <= from + 1, what);
  } else if (from > before[0]) {
    assert.equal(at, before[0], what);
  } else {
    assert.ok(at === after[0] && after[1] >= from - 1, what);
  }
  return at;
}

const KEYBOARD = 0.44;

// Until the page's announcement after a pause of typing has run: a timer of
// a longer delay set later runs after it (timers run by their delay and
// then by their order), whatever the machine's speed.
const PAUSE = 600;
const paused = (page) => page.evaluate((ms) => new Promise((r) => setTimeout(r, ms)), PAUSE + 1);

// axe-core over the whole page: no violation of any rule it runs by default.
async function assertAxe(page, what, options = {}) {
  await page.evaluate(AXE);
  const violations = await page.evaluate(async (options) => (await window.axe.run(document, options)).violations
    .map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target.join(" ")).join(", ")})`), options);
  assert.deepEqual(violations, [], `axe in ${what}`);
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
  return { term, many, pair, candidates };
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
before(async () => { browser = await launch(BROWSER); });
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
      const page = await fresh();
      // Firefox reports no request for a file it opens itself.
      if (BROWSER === "firefox") assert.ok(session.requests.every((u) => u === session.url), session.requests);
      else assert.deepEqual(session.requests, [session.url]);
      assert.deepEqual(await page.evaluate(() => performance.getEntriesByType("resource").map((e) => e.name)), []);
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
      const labels = await page.$$eval("#terms-label, .and, #hits-label, #results-label, .distance label, .distance > span",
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

    // Past the last control the focus is the browser's: one with a window
    // moves it to its own bar, headless Chromium goes round the page.
    test("Tab and Shift+Tab go through the fields and lists in the dialog's order, then out of the page", async () => {
      const page = await fresh();
      await page.evaluate(() => {
        window.__tabs = [];
        window.addEventListener("keydown", (e) => { if (e.key === "Tab") window.__tabs.push(e.defaultPrevented); });
      });
      const order = ["term1", "term2", "term3", "hits1", "hits2", "hits3", "results", "distance"];
      const seen = [];
      for (let i = 0; i < 7; i++) {
        await page.keyboard.press("Tab");
        seen.push((await state(page)).focus);
      }
      assert.deepEqual(seen, order.slice(1));
      await page.focus("#term1");
      seen.length = 0;
      await page.focus("#distance");
      await page.keyboard.down("Shift");
      for (let i = 0; i < 7; i++) {
        await page.keyboard.press("Tab");
        seen.push((await state(page)).focus);
      }
      assert.deepEqual(seen, order.slice(0, -1).reverse());
      // From the first control backwards and from the last forwards the page
      // keeps its hands off the key.
      await page.keyboard.press("Tab");
      await page.keyboard.up("Shift");
      await page.focus("#distance");
      await page.keyboard.press("Tab");
      assert.deepEqual(await page.evaluate(() => window.__tabs), new Array(16).fill(false));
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
    });

    // As the Windows test puts lines into the list box from outside: a line
    // the term buffer holds is taken, a longer one is not.
    test("a line of 999 characters is taken, one of 1000 is not", async () => {
      const page = await fresh();
      for (const [length, taken] of [[999, true], [1000, false]]) {
        await page.evaluate((length) => {
          const item = document.createElement("div");
          item.setAttribute("role", "option");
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

    test("Enter changes nothing; Escape empties a term field and the lists follow; ArrowDown goes into its hit list", async () => {
      const page = await fresh();
      const [a, c] = terms.pair;
      await typeInto(page, "term1", a);
      await typeInto(page, "term2", c);
      const before = await state(page);
      for (const id of FIELDS) {
        await page.focus(`#${id}`);
        // Puppeteer's WebDriver BiDi keyboard knows no separate numpad Enter.
        const keys = BROWSER === "firefox" ? ["Enter"] : ["Enter", "NumpadEnter"];
        for (const key of keys) await page.keyboard.press(key);
      }
      // Escape in the distance field and in an empty term field.
      await page.keyboard.press("Escape");
      await page.focus("#term3");
      await page.keyboard.press("Escape");
      await page.focus("#distance");
      assert.deepEqual(await state(page), { ...before, focus: "distance" });
      assert.equal(page.url().split("#")[0], session.url);
      await page.focus("#term1");
      await page.keyboard.press("Escape");
      let s = await state(page);
      assert.deepEqual([s.fields.term1, s.fields.term2, s.focus], ["", c, "term1"]);
      await assertLists(book, s, "after Escape");
      // ArrowDown leads from a field to its hit list, on its selected line;
      // from a field whose list is empty it goes nowhere.
      await page.keyboard.press("ArrowDown");
      assert.equal((await state(page)).focus, "term1");
      await page.focus("#term2");
      await page.keyboard.press("ArrowDown");
      s = await state(page);
      assert.deepEqual([s.focus, s.lists.hits2.active], ["hits2", 0]);
      await setText(page, "term3", terms.many);
      await page.focus("#term3");
      await page.keyboard.press("ArrowDown");
      s = await state(page);
      assert.deepEqual([s.focus, s.lists.hits3.active, s.lists.hits3.selected], ["hits3", 0, [0]]);
      assertSelection(s, "ArrowDown into a list with its message");
    });

    test("type-ahead: a letter goes to the next line that starts with it", async () => {
      const page = await fresh();
      await setText(page, "term1", terms.many);
      const lines = await book.hitList(terms.many);
      await page.focus("#hits1");
      const letter = terms.many[0].toLowerCase();
      const starting = lines.map((l, i) => (l.toLowerCase().startsWith(letter) ? i : -1)).filter((i) => i >= 0);
      assert.ok(starting.length >= 3, starting);
      const seen = [];
      for (let i = 0; i < 3; i++) {
        await page.keyboard.press(letter);
        const at = (await state(page)).lists.hits1.active;
        assert.ok(await visible(page, "hits1", at), `line ${at} in view`);
        seen.push(at);
      }
      assert.deepEqual(seen, starting.slice(0, 3));
      // A letter no line starts with leaves the line; the word is taken by Enter only.
      await page.keyboard.press("End");
      await page.keyboard.press("~");
      const s = await state(page);
      assert.deepEqual([s.lists.hits1.active, s.fields.term1], [lines.length - 1, terms.many]);
    });

    // A hit list's selection would rebuild it: the keys move the active line
    // only, Enter or Space takes its word as a click does. The result list's
    // selection follows the keys.
    test("the keyboard takes the word of line 5: arrows move the active line, Enter takes it", async () => {
      const page = await fresh();
      await typeInto(page, "term1", terms.many);
      const lines = await book.hitList(terms.many);
      for (let i = 0; i < 3; i++) await page.keyboard.press("Tab");
      let s = await state(page);
      assert.equal(s.focus, "hits1");
      assert.equal(s.lists.hits1.active, 0, "the list comes in on its selected line");
      for (let i = 0; i < 5; i++) await page.keyboard.press("ArrowDown");
      s = await state(page);
      assert.deepEqual([s.fields.term1, s.lists.hits1.lines, s.lists.hits1.selected, s.lists.hits1.active],
        [terms.many, lines, [0], 5], "the arrows take no word");
      assert.ok(await visible(page, "hits1", 5), "the active line is in view");
      await page.keyboard.press("Enter");
      const word = lines[5].split(",")[0];
      s = await state(page);
      assert.equal(s.fields.term1, word);
      assert.deepEqual(s.lists.hits1.lines, await book.hitList(word));
      assert.equal(s.focus, "hits1");
      assertSelection(s, "after Enter");
      await assertLists(book, s, "after Enter");

      // Home, End, PageDown and PageUp; Space takes a word as Enter does.
      await setText(page, "term2", terms.many);
      await page.focus("#hits2");
      const moves = [];
      for (const key of ["End", "Home", "PageDown", "PageDown", "PageUp", "ArrowUp", "ArrowUp", "End", "ArrowDown"]) {
        const at = await pressIn(page, "hits2", key);
        assert.ok(await visible(page, "hits2", at), `${key}: line ${at} in view`);
        moves.push(at);
      }
      const step = moves[2];
      assert.ok(step > 1 && step < lines.length - 1, `PageDown moves a page of lines: ${moves}`);
      assert.ok(moves[3] > step && moves[4] < moves[3], `PageDown and PageUp: ${moves}`);
      assert.deepEqual([moves[0], moves[1], moves[5], moves[6], moves[7], moves[8]],
        [lines.length - 1, 0, moves[4] - 1, moves[4] - 2, lines.length - 1, lines.length - 1]);
      await page.keyboard.press("Home");
      await page.keyboard.press("ArrowDown");
      await page.keyboard.press(" ");
      s = await state(page);
      assert.equal(s.fields.term2, lines[1].split(",")[0]);
      assert.ok(s.lists.hits2.lines.length > 0 && s.lists.hits2.active === 0);
      // Enter on the message line takes nothing.
      await setText(page, "term2", terms.many);
      await page.focus("#hits2");
      await page.keyboard.press("Enter");
      assert.equal((await state(page)).fields.term2, terms.many);

      // The result list: the selection follows the keys.
      const [a, c] = terms.pair;
      await setText(page, "term1", a);
      await setText(page, "term2", c);
      const results = await book.resultList([a, c, ""], 1);
      await page.focus("#results");
      for (const [key, at] of [["ArrowDown", 1], ["End", results.length - 1], ["Home", 0]]) {
        await page.keyboard.press(key);
        s = await state(page);
        const line = Math.min(at, results.length - 1);
        assert.deepEqual([s.lists.results.selected, s.lists.results.active], [[line], line], key);
      }
      assert.deepEqual(s.lists.results.lines, results);
    });

    // Without the book's PDF the lists have no key to it: the attribute, the
    // hint and the key's effect are all absent.
    test("without the PDF no list offers Alt+Enter, and the key changes nothing", async () => {
      const page = await fresh();
      assert.deepEqual(await page.evaluate((lists) => ({
        shortcuts: lists.filter((id) => document.getElementById(id).hasAttribute("aria-keyshortcuts")),
        described: lists.map((id) => document.getElementById(id).getAttribute("aria-describedby")),
        hints: document.querySelectorAll("#pdf-key, .keyhint").length,
      }), LISTS), { shortcuts: [], described: ["hits-label", "hits-label", "hits-label", null], hints: 0 });
      const [a, c] = terms.pair;
      await setText(page, "term1", a);
      await setText(page, "term2", c);
      // What became of each Alt+Enter: the browser's own, or taken by the page.
      await page.evaluate(() => {
        window.__altEnter = [];
        window.addEventListener("keydown", (e) => {
          if (e.key === "Enter" && e.altKey) window.__altEnter.push(e.defaultPrevented);
        });
      });
      for (const id of ["hits1", "results"]) {
        await page.focus(`#${id}`);
        await page.keyboard.press("ArrowDown");
        const before = await state(page);
        await altEnter(page);
        assert.deepEqual(await state(page), before, id);
      }
      assert.deepEqual(await page.evaluate(() => window.__altEnter), [false, false]);
      assert.equal(page.url().split("#")[0], session.url);
    });

    test("each field and list has a name of its own", async () => {
      const page = await fresh();
      const names = [
        ["textbox", "Suchbegriff 1", "term1"], ["textbox", "Suchbegriff 2", "term2"],
        ["textbox", "Suchbegriff 3", "term3"],
        ["listbox", "Gefundene Worte zu Suchbegriff 1", "hits1"],
        ["listbox", "Gefundene Worte zu Suchbegriff 2", "hits2"],
        ["listbox", "Gefundene Worte zu Suchbegriff 3", "hits3"],
        ["listbox", "Seitenzahlen und Kontext der verkn\u00fcpften Suchbegriffe", "results"],
        ["textbox", "Unsch\u00e4rfe bei der Verkn\u00fcpfung:", "distance"],
      ];
      // The browser's own accessibility tree, found by role and name.
      for (const [role, name, id] of names) {
        const found = await page.$$(`::-p-aria([name=${JSON.stringify(name)}][role="${role}"])`);
        assert.deepEqual(await Promise.all(found.map((h) => h.evaluate((e) => e.id))), [id], `${role} "${name}"`);
      }
      if (BROWSER === "chromium") {
        const tree = await page.accessibility.snapshot();
        const controls = [];
        (function walk(node) {
          if (["textbox", "listbox"].includes(node.role)) controls.push([node.role, node.name]);
          for (const child of node.children || []) walk(child);
        })(tree);
        assert.deepEqual(controls, names.map(([role, name]) => [role, name]));
        // The long labels stay as descriptions.
        const described = await page.evaluate(() => ["term1", "hits2"].map((id) =>
          document.getElementById(document.getElementById(id).getAttribute("aria-describedby")).textContent));
        assert.match(described[0], /^Suchbegriffe \(ein Stern/);
        assert.match(described[1], /^Gefundene Worte und Seitenzahlen/);
      }
    });

    test("what a change found is said once typing pauses, in one polite live region", async () => {
      const page = await fresh();
      const live = await page.evaluate(() => [...document.querySelectorAll("[aria-live], [role=status], [role=alert], [role=log]")]
        .map((e) => [e.id, e.getAttribute("role"), e.getAttribute("aria-live")]));
      assert.deepEqual(live, [["status", "status", "polite"]]);
      const said = () => page.$eval("#status", (e) => e.textContent);
      assert.equal(await said(), "", "the page's own first fill is not said");
      const spoken = (line) => line.replace(/^\[(.*)\]$/, "$1");
      const count = (n, one, many) => (n === 0 ? `keine ${many}` : `${n} ${n === 1 ? one : many}`);
      const hits = (lines) => (lines.length && lines[0].startsWith("[") ? spoken(lines[0]) : count(lines.length, "Wort", "Worte"));
      const results = (lines) => (lines.length && lines[0].startsWith("[") ? spoken(lines[0]) : count(lines.length, "Zeile", "Zeilen"));
      // Nothing about result lines while there are none.
      const ergebnis = (lines) => (lines.length ? ` Ergebnis: ${results(lines)}.` : "");
      async function saysNext(expected) {
        await page.waitForFunction((text) => document.getElementById("status").textContent === text, {}, expected)
          .catch(async () => assert.equal(await said(), expected));
      }
      // A term found.
      await typeInto(page, "term1", terms.term);
      assert.deepEqual(await book.resultList([terms.term, "", ""], 1), []);
      let expected = `Suchbegriff 1: ${hits(await book.hitList(terms.term))}.`;
      assert.match(expected, /^Suchbegriff 1: \d+ Worte?\.$/);
      await saysNext(expected);
      // A term found nowhere; a keystroke itself says nothing.
      let nowhere = null;
      for (const t of ["qxqx", "zzzzzz", "xqxqx", "qqqqq", "yyyyyy"]) {
        if (!nowhere && JSON.stringify(await book.hitList(t)) === JSON.stringify([book.texts.not_found])) nowhere = t;
      }
      assert.ok(nowhere, "no term found nowhere");
      const before = await said();
      assert.equal(await page.evaluate((nowhere) => {
        const field = document.getElementById("term2");
        field.value = nowhere;
        field.dispatchEvent(new InputEvent("input", { inputType: "insertText", bubbles: true }));
        return document.getElementById("status").textContent;
      }, nowhere), before, "said at the keystroke");
      expected = `Suchbegriff 2: ${spoken(book.texts.not_found)}.${ergebnis(await book.resultList([terms.term, nowhere, ""], 1))}`;
      await saysNext(expected);
      // More than 100 hits and a combination: the message, and the count of result lines.
      // Changes within one task, so that no pause falls between them.
      const [a, c] = terms.pair;
      await page.evaluate((changes) => {
        for (const [id, text] of changes) {
          const field = document.getElementById(id);
          field.value = text;
          field.dispatchEvent(new InputEvent("input", { inputType: "insertFromPaste", bubbles: true }));
        }
      }, [["term3", terms.many], ["term2", ""], ["term1", a], ["term3", c]]);
      const lines = await book.resultList([a, "", c], 1);
      expected = `Suchbegriff 1: ${hits(await book.hitList(a))}. Suchbegriff 2: keine Worte. ` +
        `Suchbegriff 3: ${hits(await book.hitList(c))}. Ergebnis: ${results(lines)}.`;
      await saysNext(expected);
      await setText(page, "term3", terms.many);
      await saysNext(`Suchbegriff 3: ${spoken(book.texts.too_many_hits)}. Ergebnis: ${spoken(book.texts.combine_refused)}.`);
    });

    // A reader typing slowly pauses after every key: what a pause finds is
    // said only if it differs from what was said last.
    test("a pause that finds what the last one found says nothing", async () => {
      const page = await fresh();
      await page.evaluate(() => {
        window.__said = [];
        const status = document.getElementById("status");
        new MutationObserver(() => window.__said.push(status.textContent))
          .observe(status, { childList: true, characterData: true, subtree: true });
      });
      // The same hits for a longer prefix: a word found with the same count.
      const [a, c] = terms.pair;
      const wholeWord = (await book.hitList(a))[0].split(",")[0];
      const steps = [wholeWord.slice(0, -1), wholeWord, wholeWord, wholeWord.toUpperCase()];
      for (const text of steps) {
        await setText(page, "term1", text);
        await paused(page);
      }
      await setText(page, "term2", c);
      await paused(page);
      const said = await page.evaluate(() => window.__said);
      assert.ok(said.length >= 2, said);
      for (let i = 1; i < said.length; i++) assert.notEqual(said[i], said[i - 1], `said twice: ${said}`);
      assert.match(said[said.length - 1], /^Suchbegriff 2: .*Ergebnis: /);
    });

    // A desktop, a phone and a desktop at 200 % (its CSS pixels at twice the
    // device pixels): every line inside its list, and nothing axe finds.
    for (const [screen, width, height, scale, mobile] of [["desktop 1280x800", 1280, 800, 1, false],
      ["phone 390x844", 390, 844, 3, true], ["desktop 1280x800 at 200 %", 640, 400, 2, false]]) {
      test(`${screen}: no line runs past its list's edge; axe finds no fault`, async () => {
        const page = await fresh();
        await page.setViewport({ width, height, deviceScaleFactor: scale, isMobile: mobile, hasTouch: mobile });
        await page.waitForSelector("html[data-ready]");
        const [a, c] = terms.pair;
        await typeInto(page, "term1", a);
        await typeInto(page, "term2", c);
        // Two terms with their result lines, then 100 hit lines beside them.
        for (const third of ["", terms.many]) {
          await setText(page, "term3", third);
          const s = await state(page);
          await assertLists(book, s, screen);
          assert.ok(s.lists.results.lines.length > 0);
          const cut = await page.evaluate(() => {
            const out = [];
            for (const list of document.querySelectorAll("[role=listbox]")) {
              const box = list.getBoundingClientRect();
              const right = box.left + list.clientLeft + list.clientWidth + 0.5;
              for (const option of list.children) {
                const range = document.createRange();
                range.selectNodeContents(option);
                for (const r of range.getClientRects()) {
                  if (r.right > right) out.push(`${list.id}: ${JSON.stringify(option.textContent)} to ${r.right} > ${right}`);
                }
              }
            }
            return out;
          });
          assert.deepEqual(cut.slice(0, 5), [], `${cut.length} lines cut`);
          assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth), "no page wider than the screen");
        }
        await page.focus("#hits3");
        await page.keyboard.press("ArrowDown");
        await assertAxe(page, screen);
      });
    }

    // An on-screen keyboard with its row of suggestions takes about 44 % of a
    // phone's height in portrait: the page has the rest.
    for (const [width, height] of [[360, 640], [375, 667], [390, 844]]) {
      const free = Math.round(height * (1 - KEYBOARD));
      test(`phone ${width}x${height}, keyboard up: after two terms the first result line is on the screen, each hit list under its term and count`, async () => {
        const page = await fresh();
        await page.setViewport({ width, height: free, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
        const [a, c] = terms.pair;
        await typeInto(page, "term1", a);
        await typeInto(page, "term2", c);
        const s = await state(page);
        assert.equal(s.focus, "term2");
        await assertLists(book, s, "two terms on a phone");
        const m = await page.evaluate(() => {
          const rect = (e) => e.getBoundingClientRect();
          const $ = (id) => document.getElementById(id);
          const first = $("results").firstElementChild;
          const line = parseFloat(getComputedStyle($("caption")).lineHeight);
          const plain = (r) => ({ top: r.top, bottom: r.bottom });
          return { screen: innerHeight, field: plain(rect($("term2"))), first: first && plain(rect(first)), caption: rect($("caption")).height / line,
            counts: ["hits1", "hits2", "hits3", "results"].map((id) => $(`${id}-count`).textContent),
            heads: ["hits1", "hits2"].map((id) => [rect($(`${id}-count`)).bottom, rect($(id)).top]),
            other: rect($("hits1")).height, typed: rect($("hits2")).height };
        });
        assert.ok(m.field.top >= 0 && m.field.bottom <= m.screen, `the field at ${m.field.top}-${m.field.bottom}`);
        assert.ok(m.first && m.first.top >= 0 && m.first.bottom <= m.screen,
          `the first result line at ${m.first && m.first.top}-${m.first && m.first.bottom} of ${m.screen}`);
        assert.ok(m.caption <= 2.5, `a caption of ${m.caption} lines`);
        // Each hit list directly under its term and what it found.
        const count = (n, one, many) => `${n} ${n === 1 ? one : many}`;
        const results = s.lists.results.lines;
        assert.deepEqual(m.counts, [
          `Suchbegriff 1 \u201E${a}\u201C: ${count(s.lists.hits1.lines.length, "Wort", "Worte")}`,
          `Suchbegriff 2 \u201E${c}\u201C: ${count(s.lists.hits2.lines.length, "Wort", "Worte")}`,
          "Suchbegriff 3", results[0].startsWith("[") ? "" : count(results.length, "Stelle", "Stellen")]);
        for (const [head, list] of m.heads) assert.ok(list - head >= 0 && list - head < 8, `head ${head}, list ${list}`);
        // The other field's list a line tall, the typed one's up to three.
        const tall = 24 * Math.min(3, s.lists.hits2.lines.length);
        assert.ok(m.other < 30 && m.typed >= tall, `hit lists of ${m.other} and ${m.typed} px`);
      });
    }

    test("phone 390x844: text of 16 px, targets of 24 px, fields apart", async () => {
      const page = await fresh();
      await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
      await page.waitForSelector("html[data-ready]");
      const [a, c] = terms.pair;
      await typeInto(page, "term1", a);
      await typeInto(page, "term2", c);
      const m = await page.evaluate(() => {
        const $ = (id) => document.getElementById(id);
        const rect = (e) => e.getBoundingClientRect();
        const lines = [...$("results").children].slice(0, 2).map((o) => rect(o).bottom);
        const texts = [...document.querySelectorAll("h1, p, label, span, input, [role=option]")]
          .filter((e) => e.textContent.trim() || e.tagName === "INPUT")
          .filter((e) => !e.closest(".status"))
          .map((e) => [e.id || e.tagName, parseFloat(getComputedStyle(e).fontSize)]);
        const fields = ["term1", "term2", "term3", "distance"].map((id) => [id, rect($(id)).height]);
        const options = [...document.querySelectorAll("[role=option]")].map((o) => rect(o).height);
        // Apart across or down.
        const gaps = [["term1", "term2"], ["term2", "term3"]].map(([x, y]) =>
          Math.max(rect($(y)).top - rect($(x)).bottom, rect($(y)).left - rect($(x)).right));
        const lists = [...document.querySelectorAll("[role=listbox]")].map((l) => [l.id, rect(l).height]);
        return { scrolled: scrollY, screen: innerHeight, lines, texts, fields, options, gaps, lists };
      });
      assert.equal(m.scrolled, 0);
      assert.ok(m.lines.length >= 1);
      assert.ok(m.lines.every((bottom) => bottom <= m.screen), `result lines end at ${m.lines} of ${m.screen}`);
      assert.deepEqual(m.texts.filter(([, size]) => size < 16), [], "text under 16 px");
      assert.deepEqual(m.fields.filter(([, h]) => h < 24), [], "fields under 24 px");
      assert.ok(m.options.length > 0 && m.options.every((h) => h >= 24), `lines of ${Math.min(...m.options)} px`);
      assert.ok(m.gaps.every((g) => g >= 4), `fields ${m.gaps} px apart`);
      // No list covers most of the screen: the page keeps room to be scrolled.
      assert.deepEqual(m.lists.filter(([, h]) => h > 0.75 * m.screen), [], "lists taller than 3/4 of the screen");
    });

    for (const [screen, width, height, scale, mobile, wraps] of [["phone 390x844", 390, 844, 3, true, true],
      ["desktop at 200 %", 640, 400, 2, false, false]]) {
      test(`${screen}: PageDown and PageUp go by the lines shown, wrapped lines counted as they show`, async () => {
        const page = await fresh();
        await page.setViewport({ width, height, deviceScaleFactor: scale, isMobile: mobile, hasTouch: mobile });
        // The two terms of the most result lines, of a few.
        let [a, c] = terms.pair;
        let most = 0;
        for (const x of terms.candidates.slice(0, 15)) {
          for (const y of terms.candidates.slice(0, 15)) {
            const n = x.slice(0, 2) === y.slice(0, 2) ? 0 : (await book.resultList([x, y, ""], 1)).length;
            if (n > most) [a, c, most] = [x, y, n];
          }
        }
        await setText(page, "term1", terms.many);
        await setText(page, "term2", a);
        await setText(page, "term3", c);
        for (const id of ["hits1", "results"]) {
          // A term of more than 100 hits refuses the combination.
          if (id === "results") await setText(page, "term1", "");
          const lines = (await state(page)).lists[id].lines;
          if (id === "results") assert.equal(lines.length, most);
          await page.focus(`#${id}`);
          // The sample book's lines wrap on the phone.
          const wrapped = await page.$eval(`#${id}`, (l) => [...l.children].some((o) =>
            o.getBoundingClientRect().height > 1.5 * parseFloat(getComputedStyle(o).lineHeight) + 8));
          if (wraps && info === BOOKS[0]) assert.ok(wrapped, `no line of ${id} wraps here`);
          const seen = [];
          for (const key of ["PageDown", "PageDown", "PageDown", "PageUp", "End", "PageUp", "Home", "PageDown"]) {
            const at = await pressIn(page, id, key);
            assert.ok(await visible(page, id, at), `${key}: line ${at} of ${id} in view`);
            if (id === "results") assert.deepEqual((await state(page)).lists.results.selected, [at], "the selection follows");
            seen.push(at);
          }
          const end = lines.length - 1;
          assert.ok((seen[0] > 0 || end === 0) && [1, 2].every((k) => seen[k] > seen[k - 1] || seen[k - 1] === end), `PageDown in ${id}: ${seen}`);
          assert.equal(seen[4], lines.length - 1);
        }
      });
    }

    test("taking a word by Enter: the line the list comes to is a new option, named by its own line", async () => {
      const page = await fresh();
      await setText(page, "term1", terms.many);
      await page.focus("#hits1");
      for (let i = 0; i < 3; i++) await page.keyboard.press("ArrowDown");
      await page.evaluate(() => { window.__before = new Set(document.getElementById("hits1").children); });
      await page.keyboard.press("Enter");
      const [fresh_, name, first] = await page.$eval("#hits1", (l) => {
        const active = document.getElementById(l.getAttribute("aria-activedescendant"));
        return [!window.__before.has(active), active.textContent, l.firstElementChild === active];
      });
      const s = await state(page);
      assert.equal(s.fields.term1, (await book.hitList(terms.many))[3].split(",")[0]);
      assert.deepEqual([fresh_, name, first], [true, s.lists.hits1.lines[0], true]);
      assertSelection(s, "after Enter");
    });

    test("a focused list's ring leaves its text whole; a message selected in a list without focus is not told as selected", async () => {
      const page = await fresh();
      await setText(page, "term2", terms.many);
      let s = await state(page);
      assert.equal(s.focus, "term1");
      assert.deepEqual([s.lists.hits2.selected, s.lists.hits2.told], [[0], []]);
      assertSelection(s, "a message in a list without focus");
      // The first letters of the lines look the same with the list focused.
      const clip = await page.$eval("#hits2", (l) => {
        const box = l.getBoundingClientRect();
        const lines = [...l.children].slice(1, 4).map((o) => o.getBoundingClientRect());
        // Inside the border, from the list's edge to past the first letters.
        return { x: box.left + l.clientLeft, y: lines[0].top, width: 24, height: lines[2].bottom - lines[0].top };
      });
      const look = () => page.screenshot({ clip, encoding: "base64" });
      const unfocused = await look();
      await page.focus("#hits2");
      await page.keyboard.press("Home");
      assert.equal((await state(page)).focus, "hits2");
      const ring = await page.$eval("#hits2", (l) => getComputedStyle(l).outlineStyle);
      assert.notEqual(ring, "none", "a focused list shows a ring");
      assert.equal(await look(), unfocused, "the ring covers the lines' first letters");
      s = await state(page);
      assert.deepEqual([s.lists.hits2.selected, s.lists.hits2.told, s.lists.hits2.active], [[0], [0], 0]);
      await page.keyboard.press("ArrowDown");
      s = await state(page);
      assert.deepEqual([s.lists.hits2.selected, s.lists.hits2.told], [[0], [1]]);
    });

    test("each result line is named as it is said, its visible text unchanged", async () => {
      const page = await fresh();
      const [a, c] = terms.pair;
      await setText(page, "term1", a);
      await setText(page, "term2", c);
      await setText(page, "distance", "5");
      const s = await state(page);
      await assertLists(book, s, "two terms");
      const said = (line) => {
        const m = /^(\d+)(?: - (\d+))?\t(.*)$/s.exec(line);
        if (!m) return line.replace(/^\[(.*)\]$/, "$1");
        const where = m[2] ? `Seiten ${m[1]} bis ${m[2]}` : `Seite ${m[1]}`;
        return m[3] ? `${where}: ${m[3].replaceAll(" --- ", ", ")}` : where;
      };
      const names = await page.$$eval("#results > [role=option]", (os) => os.map((o) => o.getAttribute("aria-label")));
      assert.deepEqual(names, s.lists.results.lines.map(said));
      assert.ok(names.some((n) => /^Seiten \d+ bis \d+: /.test(n)) || names.some((n) => /^Seite \d+: /.test(n)), names);
      assert.ok(names.every((n) => !/---|\t| - /.test(n)), names);
      if (BROWSER === "chromium") {
        const tree = await page.accessibility.snapshot({ root: await page.$("#results"), interestingOnly: false });
        const told = (tree.children || []).filter((n) => n.role === "option").map((n) => n.name);
        assert.deepEqual(told, names);
      }
    });

    test("desktop 1920x1080: the lists take the window's height, lines and fields 24 px tall", async () => {
      const page = await fresh();
      await page.setViewport({ width: 1920, height: 1080, deviceScaleFactor: 1 });
      const [a, c] = terms.pair;
      await setText(page, "term1", a);
      await setText(page, "term2", c);
      const m = await page.evaluate(() => {
        const rect = (e) => e.getBoundingClientRect();
        return { screen: innerHeight, page: document.documentElement.scrollHeight,
          bottom: rect(document.getElementById("distance")).bottom,
          results: rect(document.getElementById("results")).height, hits: rect(document.getElementById("hits1")).height,
          fields: ["term1", "term2", "term3", "distance"].map((id) => rect(document.getElementById(id)).height),
          options: [...document.querySelectorAll("[role=option]")].map((o) => rect(o).height) };
      });
      assert.ok(m.page <= m.screen && m.bottom >= 0.95 * m.screen, `the page ends at ${m.bottom} of ${m.screen} (${m.page} tall)`);
      assert.ok(m.hits >= 0.4 * m.screen && m.results >= 0.25 * m.screen, `lists of ${m.hits} and ${m.results} px`);
      assert.ok(m.fields.every((h) => h >= 24), `fields of ${m.fields} px`);
      assert.ok(m.options.length && m.options.every((h) => h >= 24), `lines of ${Math.min(...m.options)} px`);
    });

    // A contrast theme: Chromium emulates it, Firefox takes it from its
    // settings, in a browser of its own.
    for (const [what, feature, prefs] of [
      ["forced colours", { name: "forced-colors", value: "active" }, { "browser.display.document_color_use": 2 }],
      ["a dark scheme", { name: "prefers-color-scheme", value: "dark" }, { "layout.css.prefers-color-scheme.content-override": 0 }]]) {
      test(`${what}: the selection and the active line stay visible; axe finds no fault`, async () => {
        let own = null;
        let page;
        if (BROWSER === "firefox") {
          own = await launch(BROWSER, { prefs });
          page = (await open(own, info.page)).page;
        } else {
          page = await fresh();
          await (await page.createCDPSession()).send("Emulation.setEmulatedMedia", { features: [feature] });
        }
        try {
          assert.ok(await page.evaluate((f) => matchMedia(`(${f.name}: ${f.value})`).matches, feature), `no ${what}`);
          await setText(page, "term1", terms.many);
          await setText(page, "term2", terms.term);
          await page.focus("#hits2");
          await page.keyboard.press("ArrowDown");
          const look = await page.evaluate(() => {
            const style = (e) => getComputedStyle(e);
            const selected = document.querySelector("#hits1 [data-selected]");
            const active = document.querySelector("#hits2 [aria-selected=true]");
            const plain = document.querySelector("#hits1 > :not([data-selected])");
            return { selected: [style(selected).backgroundColor, style(selected).color], plain: style(plain).backgroundColor,
              list: style(document.getElementById("hits1")).backgroundColor, page: style(document.body).backgroundColor,
              outline: [style(active).outlineStyle, parseFloat(style(active).outlineWidth)] };
          });
          const opaque = (c) => !/rgba\(.*, 0\)$/.test(c) && c !== "transparent";
          const selectedBack = opaque(look.selected[0]) ? look.selected[0] : look.list;
          assert.notEqual(selectedBack, opaque(look.plain) ? look.plain : look.list, `the selection is not marked: ${JSON.stringify(look)}`);
          assert.notEqual(look.selected[1], selectedBack);
          assert.ok(look.outline[0] !== "none" && look.outline[1] >= 1, `the active line: ${look.outline}`);
          if (feature.value === "dark") {
            const [r, g, b] = look.page.match(/\d+/g).map(Number);
            assert.ok(r + g + b < 3 * 80, `a page of ${look.page} in the dark`);
          }
          // A contrast theme's colours are the reader's own pair (Firefox's
          // Highlight on Linux is white on light blue): not the page's to judge.
          await assertAxe(page, what, feature.name === "forced-colors" ? { rules: { "color-contrast": { enabled: false } } } : {});
          if (ARGS.screenshot && info === BOOKS[0] && BROWSER === "chromium") {
            await page.setViewport({ width: 1280, height: 800 });
            await page.screenshot({ path: ARGS.screenshot.replace(/(\.png)?$/, feature.value === "dark" ? "-dark.png" : "-contrast.png") });
          }
        } finally {
          if (own) await close(own);
        }
      });
    }

    test("the search is in the address: kept as the fields change, shown when the page opens with it", async () => {
      const page = await fresh();
      const fields = await page.$$eval("#term1, #term2, #term3", (fs) => fs.map((f) =>
        ["autocapitalize", "autocorrect", "spellcheck", "enterkeyhint"].map((a) => f.getAttribute(a))));
      assert.deepEqual(fields, new Array(3).fill(["none", "off", "false", "search"]));
      const [a, c] = terms.pair;
      await typeInto(page, "term1", a);
      await typeInto(page, "term3", c);
      await emptyField(page, "distance");
      await page.keyboard.type("3");
      const hash = `#t1=${encodeURIComponent(a)}&t3=${encodeURIComponent(c)}&d=3`;
      await page.waitForFunction((h) => location.hash === h, {}, hash).catch(async () =>
        assert.equal(await page.evaluate(() => location.hash), hash));
      const before = await state(page);
      await page.reload();
      await page.waitForSelector("html[data-ready]");
      let s = await state(page);
      assert.deepEqual(s.fields, before.fields);
      await assertLists(book, s, "after a reload");
      // Opened with a search of its own: text the address must carry encoded.
      const odd = `K\u00fcr&b =#1%+ \u20ac`;
      const opened = await open(browser, info.page, { hash: `#t2=${encodeURIComponent(odd)}&d=&t1=${encodeURIComponent(c)}&x=1&t3=%E0%A4` });
      try {
        s = await state(opened.page);
        assert.deepEqual(s.fields, { term1: c, term2: odd, term3: "", distance: "" });
        await assertLists(book, s, "opened with a search");
        assertSelection(s, "opened with a search");
        assert.deepEqual(opened.errors, []);
        // Emptied fields leave the address without a search.
        for (const id of ["term1", "term2"]) await setText(opened.page, id, "");
        await setText(opened.page, "distance", "1");
        await opened.page.waitForFunction(() => location.hash === "");
      } finally {
        await opened.page.close();
      }
    });

    test("the wheel scrolls a list by whole lines, and the page at the list's end", async () => {
      const page = await fresh();
      await typeInto(page, "term1", terms.many);
      const over = async (id) => {
        const box = await (await page.$(`#${id}`)).boundingBox();
        await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      };
      await over("hits1");
      let top = 0;
      for (const delta of [100, 37, 37, 37, -120, 250]) {
        await page.mouse.wheel({ deltaY: delta });
        await page.waitForFunction((top) => document.getElementById("hits1").scrollTop !== top, {}, top);
        const at = await page.$eval("#hits1", (l) => [l.scrollTop, [...l.children].map((o) => o.offsetTop)]);
        assert.ok(at[1].some((t) => Math.abs(t - at[0]) < 1), `scrolled to ${at[0]}: not the start of a line`);
        assert.ok(delta > 0 ? at[0] > top : at[0] < top, `${delta}: ${top} to ${at[0]}`);
        top = at[0];
      }
      // On a short screen at 200 % the page is taller than the screen: a
      // list at its end leaves the wheel to the page.
      await page.setViewport({ width: 640, height: 300, deviceScaleFactor: 2 });
      const [end, y] = await page.$eval("#hits1", (l) => {
        l.scrollIntoView({ block: "center" });
        l.scrollTop = l.scrollHeight;
        return [l.scrollTop, scrollY];
      });
      await over("hits1");
      await page.mouse.wheel({ deltaY: 100 });
      await page.waitForFunction((y) => scrollY > y, {}, y);
      assert.equal(await page.$eval("#hits1", (l) => l.scrollTop), end);
    });

    test("a module that fails to compile: a plain message, and the ready state says so", async () => {
      const page = await fresh();
      const html = fs.readFileSync(info.page, "latin1")
        .replace(/(<script type="application\/octet-stream" id="engine">)[^<]*/, "$1AGFzbQEAAAAB");
      const broken = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "booksearch-broken-")), "booksearch.html");
      fs.writeFileSync(broken, html, "latin1");
      const failed = await open(browser, broken, { failing: true });
      try {
        const note = await failed.page.$eval(".failure", (e) => [e.getAttribute("role"), e.textContent, e.getBoundingClientRect().height]);
        assert.equal(note[0], "alert");
        assert.match(note[1], /^Die Suche kann in diesem Browser nicht starten: /);
        assert.ok(note[2] > 0);
        assert.deepEqual(failed.errors, []);
      } finally {
        await failed.page.close();
        fs.rmSync(path.dirname(broken), { recursive: true, force: true });
      }
      assert.equal(await page.$eval("html", (h) => h.getAttribute("data-ready")), "");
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
      test("40 keys of real typing of two terms, then a look at the page", async () => {
        const named = (suffix) => ARGS.screenshot.replace(/(\.png)?$/, `-${suffix}.png`);
        const [a, c] = terms.pair;
        const phone = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
        // A phone with its keyboard up, after two terms, the focus in the second.
        let page = await fresh();
        await page.setViewport({ ...phone, height: Math.round(640 * (1 - KEYBOARD)) });
        await typeInto(page, "term1", a);
        await typeInto(page, "term2", c);
        await page.screenshot({ path: named("phone") });
        // 40 keys on a desktop of 1920x1080 and on a whole phone screen (a
        // phone's viewport is set before the keys: setting it reloads the page).
        for (const [suffix, viewport] of [["", { width: 1920, height: 1080, deviceScaleFactor: 1 }], ["phone-keys", phone]]) {
          page = await fresh();
          await page.setViewport(viewport);
          await page.focus("#term1");
          const last = c.slice(-1);
          const keys = [...a, "Tab", ...c];
          while (keys.length < 39) keys.push("Backspace", last);
          if (keys.length < 40) keys.push("End");
          for (const key of keys) {
            if (key.length > 1) await page.keyboard.press(key);
            else await page.keyboard.type(key);
          }
          const s = await state(page);
          assert.deepEqual([s.fields.term1, s.fields.term2, s.fields.term3], [a, c, ""]);
          await assertLists(book, s, "after 40 keys");
          await page.screenshot({ path: suffix ? named(suffix) : ARGS.screenshot });
        }
        // At 200 % of a desktop: setting it reloads the page, which keeps the
        // search in its address.
        await page.waitForFunction((h) => location.hash === h, {}, `#t1=${encodeURIComponent(a)}&t2=${encodeURIComponent(c)}`);
        await page.setViewport({ width: 640, height: 400, deviceScaleFactor: 2 });
        await page.evaluate(() => scrollTo(0, 0));
        await page.screenshot({ path: named("zoom") });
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

// A book whose PDF is published beside its page: each page number of a hit
// line and the first page of a result line opens the PDF at the page that
// prints it. What the PDF's pages print is read from the PDF itself.
if (PDFBOOK) {
  describe("a book with its PDF beside the page", () => {
    let book;
    const printed = [];  // per PDF page, its text as pdftotext reads it
    before(async () => {
      book = await new Book(EXPECT, PDFBOOK.wordindex, PDFBOOK.contents).load();
      book.pdf = path.basename(PDFBOOK.pdf);
      const info = execFileSync("pdfinfo", [PDFBOOK.pdf], { encoding: "utf-8" });
      const pages = Number(/^Pages:\s+(\d+)/m.exec(info)[1]);
      for (let k = 1; k <= pages; k++) {
        printed[k] = execFileSync("pdftotext", ["-f", String(k), "-l", String(k), PDFBOOK.pdf, "-"], { encoding: "utf-8" });
      }
    });
    after(() => book && book.end());

    // The number a PDF page prints: its last line, else at the end of its
    // first (a running head).
    function folio(text) {
      const lines = text.split("\n").map((l) => l.trim()).filter(Boolean);
      if (!lines.length) return null;
      if (/^\d+$/.test(lines[lines.length - 1])) return Number(lines[lines.length - 1]);
      const head = /\s(\d+)$/.exec(lines[0]);
      return head ? Number(head[1]) : null;
    }

    // The PDF page that prints `page` and holds `word`: the only one.
    function pdfPage(word, page) {
      const found = [];
      printed.forEach((text, k) => {
        if (folio(text) === page && text.toLowerCase().includes(word.toLowerCase())) found.push(k);
      });
      assert.equal(found.length, 1, `PDF pages printing ${page} with ${word}: ${found}`);
      return found[0];
    }
    const target = (k) => `${encodeURIComponent(book.pdf)}#page=${k}`;

    test("every page number of every hit line and each result line's first page links to the PDF page that prints it", async () => {
      const { page, errors } = await open(browser, PDFBOOK.page);
      try {
        assert.ok(book.records.length >= 4);
        const numbered = new Set();
        for (const { word, pages } of book.records) {
          await setText(page, "term1", word);
          const s = await state(page);
          await assertLists(book, s, word);
          const at = s.lists.hits1.lines.findIndex((l) => l.split(",")[0] === word);
          assert.ok(at >= 0, word);
          assert.equal(s.lists.hits1.lines[at], `${word}, ${pages.join(", ")}`);
          assert.deepEqual(s.lists.hits1.links[at], pages.map((p) => [String(p), target(pdfPage(word, p))]), word);
          pages.forEach((p) => numbered.add(p));
        }
        // Every page of the book, from 1, after the front matter's roman pages.
        assert.deepEqual([...numbered].sort((x, y) => x - y), [1, 2, 3, 4]);
        assert.ok(pdfPage(book.records.find((r) => r.pages.includes(1)).word, 1) > 1);
        // Result lines: their first page, and only that, links.
        const words = book.records.filter((r) => r.pages.length === 1);
        let ranges = 0;
        for (const x of words) {
          for (const y of words) {
            if (x === y) continue;
            await setText(page, "term1", x.word);
            await setText(page, "term2", y.word);
            const s = await state(page);
            await assertLists(book, s, `${x.word} & ${y.word}`);
            s.lists.results.lines.forEach((line, i) => {
              const first = /^\d+/.exec(line);
              if (!first) return assert.deepEqual(s.lists.results.links[i], []);
              const holder = [x, y].find((r) => r.pages[0] === Number(first[0])) || x;
              ranges++;
              assert.deepEqual(s.lists.results.links[i], [[first[0], target(pdfPage(holder.word, Number(first[0])))]], line);
            });
          }
        }
        assert.ok(ranges > 0, "no result line");
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });

    // The line's first linked page, opened by Alt+Enter on the line the keys
    // are on: a hit line of a word on several pages opens its first one.
    const opens = (page, k) => page.waitForFunction((u) => location.href === u, {},
      `${pathToFileURL(path.resolve(path.dirname(PDFBOOK.page), book.pdf)).href}#page=${k}`);

    test("Alt+Enter opens the PDF at the first page of the line the keys are on, in a hit list and in the result list", async () => {
      let { page, errors } = await open(browser, PDFBOOK.page);
      try {
        // Told to assistive technology and shown on a desktop, not on a phone.
        const told = await page.evaluate((lists) => lists.map((id) => {
          const box = document.getElementById(id);
          return [box.getAttribute("aria-keyshortcuts"), box.getAttribute("aria-describedby").split(" ").at(-1)];
        }), LISTS);
        assert.deepEqual(told, LISTS.map(() => ["Alt+Enter", "pdf-key"]));
        const hint = await page.$eval("#pdf-key", (e) => [e.textContent, e.getBoundingClientRect().width > 0]);
        assert.deepEqual(hint, ["Alt+Eingabe \u00f6ffnet die erste Seite einer Zeile im PDF", true]);
        if (BROWSER === "chromium") {
          const tree = await page.accessibility.snapshot();
          const boxes = [];
          (function walk(node) {
            if (node.role === "listbox") boxes.push([node.keyshortcuts, node.description.endsWith(hint[0])]);
            for (const child of node.children || []) walk(child);
          })(tree);
          assert.deepEqual(boxes, LISTS.map(() => ["Alt+Enter", true]));
        }
        await assertAxe(page, "the page with its PDF");
        await page.setViewport({ width: 390, height: 844 });
        assert.equal(await page.$eval("#pdf-key", (e) => getComputedStyle(e).display), "none");
        await page.setViewport({ width: 1280, height: 800 });

        // A hit line of several pages: the first opens, not the line's word.
        const word = book.records.find((r) => r.pages.length >= 2);
        assert.ok(word && pdfPage(word.word, word.pages[0]) !== pdfPage(word.word, word.pages.at(-1)), "no word on two PDF pages");
        await setText(page, "term1", word.word);
        let s = await state(page);
        const at = s.lists.hits1.lines.findIndex((l) => l.split(",")[0] === word.word);
        await page.focus("#hits1");
        for (let i = 0; i < at; i++) await page.keyboard.press("ArrowDown");
        assert.equal((await state(page)).lists.hits1.active, at);
        await altEnter(page);
        await opens(page, pdfPage(word.word, word.pages[0]));
        assert.deepEqual(errors, []);
        await page.close();

        // A result line: the first page of a range, on the last line (End).
        ({ page, errors } = await open(browser, PDFBOOK.page));
        const single = book.records.filter((r) => r.pages.length === 1);
        const x = single.find((r) => single.some((q) => q.pages[0] === r.pages[0] + 1));
        const y = x && single.find((q) => q.pages[0] === x.pages[0] + 1);
        assert.ok(x && y, "no two words on pages one apart");
        await setText(page, "term1", y.word);
        await setText(page, "term2", x.word);
        s = await state(page);
        await assertLists(book, s, `${y.word} & ${x.word}`);
        const line = s.lists.results.lines.at(-1);
        assert.ok(line.startsWith(`${x.pages[0]} - ${y.pages[0]}`), s.lists.results.lines);
        await page.focus("#results");
        await page.keyboard.press("End");
        assert.equal((await state(page)).lists.results.active, s.lists.results.lines.length - 1);
        await altEnter(page);
        await opens(page, pdfPage(x.word, x.pages[0]));
        assert.deepEqual(errors, []);
      } finally {
        await page.close();
      }
    });

    test("a page the map lacks has no link; a click beside a link takes the word, on the link opens the PDF there", async () => {
      const html = fs.readFileSync(PDFBOOK.page, "utf-8");
      const element = /(<script type="application\/json" id="book-pdf">)([^<]*)/.exec(html);
      assert.ok(element, "the page holds no map");
      const map = JSON.parse(element[2]);
      const word = book.records.find((r) => r.pages.length >= 2);
      assert.ok(word, "no word on two pages");
      delete map.pages[String(word.pages[1])];
      // A file name an address must carry encoded.
      map.file = "Das Buch #1? \u00e4%.pdf";
      const dir = fs.mkdtempSync(path.join(path.dirname(PDFBOOK.page), "lacking-"));
      const lacking = path.join(dir, "booksearch.html");
      fs.writeFileSync(lacking, html.replace(element[0], element[1] + JSON.stringify(map)));
      const { page } = await open(browser, lacking);
      try {
        await setText(page, "term1", word.word);
        let s = await state(page);
        const at = s.lists.hits1.lines.indexOf(`${word.word}, ${word.pages.join(", ")}`);
        assert.deepEqual(s.lists.hits1.links[at].map(([p]) => p), word.pages.filter((p) => p !== word.pages[1]).map(String));
        assert.ok(s.lists.hits1.links[at].every(([, href]) => /^Das%20Buch%20%231%3F%20%C3%A4%25\.pdf#page=\d+$/.test(href)),
          s.lists.hits1.links[at]);
        // The word's own text, left of its first page number.
        const option = (await page.$$("#hits1 > [role=option]"))[at];
        const box = await option.boundingBox();
        await page.mouse.click(box.x + 6, box.y + box.height / 2);
        s = await state(page);
        assert.equal(s.fields.term1, word.word);
        assert.deepEqual(s.lists.hits1.lines, await book.hitList(word.word));
      } finally {
        await page.close();
        fs.rmSync(dir, { recursive: true, force: true });
      }
      // The link: the browser goes to the PDF at the page; Firefox's own
      // viewer says which page it shows, and that page holds the word.
      const opened = await open(browser, PDFBOOK.page);
      try {
        const last = book.records.find((r) => r.pages.includes(Math.max(...book.records.flatMap((x) => x.pages))));
        const p = Math.max(...last.pages);
        const k = pdfPage(last.word, p);
        await setText(opened.page, "term1", last.word);
        const at = (await state(opened.page)).lists.hits1.lines.findIndex((l) => l.split(",")[0] === last.word);
        const link = (await opened.page.$$(`#hits1 > [role=option]:nth-child(${at + 1}) .page`)).at(-1);
        assert.equal(await link.evaluate((e) => e.textContent), String(p));
        await link.click();
        const url = `${pathToFileURL(path.resolve(path.dirname(PDFBOOK.page), book.pdf)).href}#page=${k}`;
        await opened.page.waitForFunction((u) => location.href === u, {}, url);
        if (BROWSER === "firefox") {
          await opened.page.waitForFunction((k) => window.PDFViewerApplication && PDFViewerApplication.pdfDocument &&
            PDFViewerApplication.page === k, {}, k);
          const shown = await opened.page.waitForFunction((k) => {
            const layer = document.querySelector(`.page[data-page-number="${k}"] .textLayer`);
            return layer && layer.textContent.trim() && layer.textContent;
          }, {}, k);
          assert.ok((await shown.jsonValue()).toLowerCase().includes(last.word.toLowerCase()));
        }
      } finally {
        await opened.page.close();
      }
    });
  });
}
