// The whole keystroke in the page, in the system's Chromium (headless): the
// window benchmark's cases (bench/window/window_bench.py), each input given
// through the browser's own input path (DevTools protocol key, text and
// mouse events), timed inside the page from the event's time stamp to the
// end of its handlers ("handled") and to the frame after it ("painted": a
// requestAnimationFrame callback after the update, then a task after that
// frame's rendering). Then the page opened from its file, timed to data-ready.
//
// In the same run, case by case and repetition by repetition in turn, the
// same inputs go to the page before a change (--before) and to a floor page:
// the page's own file with its script replaced by one that only rebuilds, at
// each input, the lists whose lines the page changed there, with new option
// elements of the same lines. The targets are the page's ratios to the floor
// page: each case's painted median, and the opening's p95 to data-ready.
//
//   node page_bench.mjs --book NAME --page booksearch.html --terms terms.json
//                       [--before old.html] [--reps 25] [--phase frame|uniform] [--smoke]
// --smoke: one pass to show that the benchmark still runs (the test command
// runs it so); the figures are printed but not held against the targets.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { parseArgs } from "node:util";

import { close, launch, open } from "../test/browser.mjs";

const { values: ARGS } = parseArgs({ options: {
  book: { type: "string" }, page: { type: "string" }, terms: { type: "string" }, before: { type: "string" },
  reps: { type: "string", default: "25" }, opens: { type: "string", default: "15" },
  phase: { type: "string", default: "frame" }, smoke: { type: "boolean", default: false } } });
if (!["frame", "uniform"].includes(ARGS.phase)) throw new Error(`--phase frame or uniform, not ${ARGS.phase}`);
const T = JSON.parse(fs.readFileSync(ARGS.terms, "utf-8"));
const REPS = Number(ARGS.reps);
// Targets, each a ratio to the floor page in the same run (bench/README.md):
// a case's painted median, and opening to data-ready (the floor page parses
// the same bytes and is ready at once).
const CASE_TARGET = 1.5;
const OPEN_TARGET = 2;

// Installed before the page's own script: listeners on window run after the
// page's handlers on the field or list, so they see the update done.
function instrument() {
  window.__samples = [];
  const channel = new MessageChannel();
  let pending = null;
  channel.port1.onmessage = () => {
    const p = pending;
    pending = null;
    p.painted = performance.now() - p.start;
    window.__samples.push(p);
  };
  const done = (event) => {
    if (!window.__timing || pending) return;
    pending = { start: event.timeStamp, handled: performance.now() - event.timeStamp };
    requestAnimationFrame(() => channel.port2.postMessage(0));
  };
  window.addEventListener("input", done);
  window.addEventListener("click", done);
  new MutationObserver(() => {
    if (document.documentElement.hasAttribute("data-ready") && window.__ready === undefined) {
      window.__ready = performance.now();
      requestAnimationFrame(() => setTimeout(() => { window.__readyPainted = performance.now(); }));
    }
  }).observe(document, { attributes: true, subtree: true, attributeFilter: ["data-ready"] });
}

const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.max(0, Math.ceil((sorted.length * p) / 100) - 1)];
};

async function focusSelected(page, id) {
  await page.evaluate((id) => { const f = document.getElementById(id); f.focus(); f.select(); }, id);
}

// Replaces a field's text through the input path: the whole text selected,
// then one text insertion (or one Backspace for the empty text).
async function setField(page, id, text) {
  await focusSelected(page, id);
  if (text === "") await page.keyboard.press("Backspace");
  else await page.keyboard.sendCharacter(text);
}

async function settle(page) {
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r))));
}

async function timed(page, op) {
  await settle(page);
  if (ARGS.phase === "uniform") {
    await page.evaluate((ms) => new Promise((r) => setTimeout(r, ms)), Math.random() * 1000 / 60);
  }
  const before = await page.evaluate(() => { window.__timing = true; return window.__samples.length; });
  await op();
  await page.waitForFunction((n) => window.__samples.length > n, {}, before);
  await page.evaluate(() => { window.__timing = false; });
  return page.evaluate(() => window.__samples[window.__samples.length - 1]);
}

async function clickLine(page, list, index) {
  const option = (await page.$$(`#${list} > [role="option"]`))[index];
  await option.scrollIntoView();
  const box = await option.boundingBox();
  await page.mouse.click(box.x + Math.min(20, box.width / 2), box.y + box.height / 2);
}

function cases() {
  const [p0, p1] = T.partners;
  const dist = String(T.distance);
  const alone = [["term2", ""], ["term3", ""], ["distance", "1"]];
  const partners = [["term2", p0], ["term3", p1]];
  const set = (id, text) => ["set", id, text];
  return [
    ["floor: distance 2 to 1, no term in use (no list filled)", [...alone, ["term1", ""]],
      [set("distance", "2"), set("distance", "1")]],
    [`one-letter prefix \`${T.prefix1}\` (101 lines)`, alone, [set("term1", ""), set("term1", T.prefix1)]],
    [`star term \`${T.star}\`, whole block, up to 100 hits`, alone, [set("term1", ""), set("term1", T.star)]],
    [`the same beside \`${p0}\`, \`${p1}\`, distance 99`, [...partners, ["distance", "99"]],
      [set("term1", ""), set("term1", T.star)]],
    [`the same at distance ${dist} (most range lines)`, [...partners, ["distance", dist]],
      [set("term1", ""), set("term1", T.star)]],
    ["emptying a field of 101 lines beside them", [...partners, ["distance", dist]],
      [set("term1", T.prefix1), set("term1", "")]],
    [`click on word line ${T.clickLine} of \`${T.star}\` beside them`, [...partners, ["distance", dist]],
      [set("term1", T.star), ["click", "hits1", T.clickLine]]],
    [`distance 99 to ${dist}, three terms in use`, [...partners, ["term1", T.star]],
      [set("distance", "99"), set("distance", dist)]],
  ];
}

async function run(page, [kind, id, arg]) {
  if (kind === "set") await setField(page, id, arg);
  else await clickLine(page, id, arg);
}

// The floor page's script: the next lists are put in place by the benchmark
// before each input, and built at the input's event, before the timing's
// own listeners see it.
function floorScript() {
  const lists = ["hits1", "hits2", "hits3", "results"].map((id) => document.getElementById(id));
  function rebuild() {
    const next = window.__next;
    window.__next = null;
    if (!next) return;
    next.forEach((lines, i) => {
      if (!lines) return;
      const added = document.createDocumentFragment();
      lines.forEach((line, k) => {
        const item = document.createElement("div");
        item.setAttribute("role", "option");
        item.setAttribute("aria-selected", k === 0 && line.startsWith("[") ? "true" : "false");
        item.textContent = line;
        added.append(item);
      });
      lists[i].replaceChildren(added);
    });
  }
  window.addEventListener("input", rebuild, true);
  window.addEventListener("click", rebuild, true);
  document.documentElement.setAttribute("data-ready", "");
}

// The page's own script is its last script element, the one without a type.
function floorPage(file) {
  const html = fs.readFileSync(file, "utf-8");
  const start = html.lastIndexOf("<script>");
  const end = html.indexOf("</script>", start);
  if (start < 0 || end < 0) throw new Error(`${file} holds no script of the page`);
  const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "booksearch-floor-")), "floor.html");
  fs.writeFileSync(out, html.slice(0, start + 8) + `\n(${floorScript})();\n` + html.slice(end));
  return out;
}

const lineState = (page) => page.evaluate(() => ["hits1", "hits2", "hits3", "results"]
  .map((id) => [...document.getElementById(id).children].map((o) => o.textContent)));

async function openTimed(browser, file) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(instrument);
  await page.goto(new URL(`file://${fs.realpathSync(file)}`).href);
  await page.waitForSelector("html[data-ready]");
  return page;
}

// One case on one page: scene() sets the scene, rep() gives the case's
// inputs once, the last one timed. A page with `record` notes the lists
// after every input; a page with `replay` is handed, before each input, the
// lists that changed (so its rep() follows the recording page's), and
// done() checks that it ends with the recording page's lines.
function caseRunner(page, scene, ops, { record, replay } = {}) {
  let step = 0;
  let last = null;
  const go = async (op, time) => {
    if (replay) {
      if (last === null) last = await lineState(page);
      const next = replay[step];
      await page.evaluate((n) => { window.__next = n; },
        next.map((lines, i) => (JSON.stringify(lines) === JSON.stringify(last[i]) ? null : lines)));
      last = next;
    }
    step++;
    const sample = time ? await timed(page, () => run(page, op)) : await run(page, op);
    if (record) record.push(await lineState(page));
    return sample;
  };
  return {
    scene: async () => { for (const [id, text] of scene) await go(["set", id, text], false); },
    rep: async () => {
      for (const op of ops.slice(0, -1)) await go(op, false);
      return go(ops[ops.length - 1], true);
    },
    done: async () => {
      if (replay && JSON.stringify(await lineState(page)) !== JSON.stringify(last)) {
        throw new Error("the floor page shows other lines than the page");
      }
    },
  };
}

const browser = await launch();
let status = 0;
try {
  const { page, errors } = await open(browser, ARGS.page);
  await page.close();
  if (errors.length) throw new Error(`the page reported errors: ${errors}`);

  const pages = [["page", ARGS.page], ...(ARGS.before ? [["before", ARGS.before]] : []), ["floor", floorPage(ARGS.page)]];
  const sessions = [];
  for (const [name, file] of pages) sessions.push([name, await openTimed(browser, file)]);

  console.log("| book | case | page | n | handled median | p95 | max | painted median | p95 | max |");
  console.log("|---|---|---|---|---|---|---|---|---|---|");
  const summary = [];
  for (const [name, scene, ops] of cases()) {
    const record = [];
    const runners = sessions.map(([which, session]) => [which, session, caseRunner(session, scene, ops,
      which === "page" ? { record } : which === "floor" ? { replay: record } : {})]);
    const samples = Object.fromEntries(sessions.map(([which]) => [which, []]));
    for (const [, session, runner] of runners) { await session.bringToFront(); await runner.scene(); }
    // The repetitions in turn, page by page (the recording page first), so
    // that the machine's load falls on each alike.
    for (let r = 0; r < REPS; r++) {
      for (const [which, session, runner] of runners) {
        await session.bringToFront();
        samples[which].push(await runner.rep());
      }
    }
    const p95 = {};
    const median = {};
    for (const [which, , runner] of runners) {
      await runner.done();
      const h = samples[which].map((x) => x.handled);
      const p = samples[which].map((x) => x.painted);
      const cells = [h, p].flatMap((v) => [percentile(v, 50), percentile(v, 95), Math.max(...v)])
        .map((x) => x.toFixed(1));
      console.log(`| ${ARGS.book} | ${name} | ${which} | ${p.length} | ${cells.join(" | ")} |`);
      p95[which] = percentile(p, 95);
      median[which] = percentile(p, 50);
    }
    summary.push([name, p95, median]);
  }
  console.log("");
  console.log("| book | case | painted p95: page | before | floor | page/before | page/floor | painted median: page/floor |");
  console.log("|---|---|---|---|---|---|---|---|");
  for (const [name, p95, median] of summary) {
    const ratio = (x) => (x === undefined ? "" : `${(p95.page / x).toFixed(2)}x`);
    const medianRatio = median.page / median.floor;
    console.log(`| ${ARGS.book} | ${name} | ${p95.page.toFixed(1)} | ${p95.before === undefined ? "" : p95.before.toFixed(1)} | ` +
      `${p95.floor.toFixed(1)} | ${ratio(p95.before)} | ${ratio(p95.floor)} | ${medianRatio.toFixed(2)}x |`);
    // The floor page makes the same list changes, so the wait for the
    // frame, which the page does not choose, falls on both. The median, not
    // the p95: each input waits for a whole frame or none, and of 25 inputs
    // the two slowest of either page decide its p95, a frame more or less.
    if (medianRatio > CASE_TARGET) {
      console.log(`MISSED: ${name}: ${medianRatio.toFixed(2)}x the floor page's median (target ${CASE_TARGET}x)`);
      if (!ARGS.smoke) status = 1;
    }
  }
  for (const [, session] of sessions) await session.close();

  // Opening: from the navigation's start to data-ready, and to the frame
  // after; the pages one after the other, in turns.
  const opened = pages.map(([name, file]) => ({ name, file, ready: [], painted: [] }));
  for (let i = 0; i < Number(ARGS.opens); i++) {
    for (const o of opened) {
      const p = await browser.newPage();
      await p.evaluateOnNewDocument(instrument);
      await p.goto(new URL(`file://${fs.realpathSync(o.file)}`).href);
      await p.waitForFunction(() => window.__readyPainted !== undefined);
      const [r, rp] = await p.evaluate(() => [window.__ready, window.__readyPainted]);
      o.ready.push(r);
      o.painted.push(rp);
      await p.close();
    }
  }
  for (const { name, file, ready, painted } of opened) {
    const size = fs.statSync(file).size;
    console.log(`opening ${name} (${size} bytes, ${ready.length} times): data-ready median ${percentile(ready, 50).toFixed(1)} ms, ` +
      `p95 ${percentile(ready, 95).toFixed(1)} ms, max ${Math.max(...ready).toFixed(1)} ms; ` +
      `frame after it median ${percentile(painted, 50).toFixed(1)} ms, max ${Math.max(...painted).toFixed(1)} ms`);
  }
  const [pageOpen, floorOpen] = ["page", "floor"].map((n) => percentile(opened.find((o) => o.name === n).ready, 95));
  console.log(`opening page/floor page, p95 to data-ready: ${(pageOpen / floorOpen).toFixed(2)}x (target ${OPEN_TARGET}x)`);
  if (pageOpen > OPEN_TARGET * floorOpen && !ARGS.smoke) status = 1;
} finally {
  await close(browser);
}
process.exit(status);
