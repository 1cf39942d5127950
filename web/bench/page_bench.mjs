// The whole keystroke in the page, in the system's Chromium (headless): the
// window benchmark's cases (bench/window/window_bench.py), each input given
// through the browser's own input path (DevTools protocol key, text and
// mouse events), timed inside the page from the event's time stamp to the
// end of its handlers ("handled") and to the frame after it ("painted": a
// requestAnimationFrame callback after the update, then a task after that
// frame's rendering). Then the page opened from its file, timed to data-ready.
//
//   node page_bench.mjs --book NAME --page booksearch.html --terms terms.json [--reps 25]
import fs from "node:fs";
import { parseArgs } from "node:util";

import { close, launch, open } from "../test/browser.mjs";

const { values: ARGS } = parseArgs({ options: {
  book: { type: "string" }, page: { type: "string" }, terms: { type: "string" },
  reps: { type: "string", default: "25" }, opens: { type: "string", default: "15" },
  phase: { type: "string", default: "frame" } } });
if (!["frame", "uniform"].includes(ARGS.phase)) throw new Error(`--phase frame or uniform, not ${ARGS.phase}`);
const T = JSON.parse(fs.readFileSync(ARGS.terms, "utf-8"));
const REPS = Number(ARGS.reps);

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

const browser = await launch();
let status = 0;
try {
  const { page, errors } = await open(browser, ARGS.page);
  await page.close();
  if (errors.length) throw new Error(`the page reported errors: ${errors}`);

  console.log("| book | case | n | handled median | p95 | max | painted median | p95 | max |");
  console.log("|---|---|---|---|---|---|---|---|---|");
  const session = await browser.newPage();
  await session.evaluateOnNewDocument(instrument);
  await session.goto(new URL(`file://${fs.realpathSync(ARGS.page)}`).href);
  await session.waitForSelector("html[data-ready]");
  let worst = 0;
  for (const [name, scene, ops] of cases()) {
    for (const [id, text] of scene) await setField(session, id, text);
    const samples = [];
    for (let r = 0; r < REPS; r++) {
      for (const op of ops.slice(0, -1)) await run(session, op);
      samples.push(await timed(session, () => run(session, ops[ops.length - 1])));
    }
    const h = samples.map((s) => s.handled);
    const p = samples.map((s) => s.painted);
    const cells = [h, p].flatMap((v) => [percentile(v, 50), percentile(v, 95), Math.max(...v)])
      .map((x) => x.toFixed(1));
    console.log(`| ${ARGS.book} | ${name} | ${samples.length} | ${cells.join(" | ")} |`);
    if (!name.startsWith("floor")) worst = Math.max(worst, percentile(p, 95));
  }
  console.log(`worst p95 painted: ${worst.toFixed(1)} ms (${worst <= 16 ? "within" : "NOT within"} 16 ms)`);
  if (worst > 16) status = 1;
  await session.close();

  // Opening: from the navigation's start to data-ready, and to the frame after.
  const ready = [];
  const painted = [];
  for (let i = 0; i < Number(ARGS.opens); i++) {
    const p = await browser.newPage();
    await p.evaluateOnNewDocument(instrument);
    await p.goto(new URL(`file://${fs.realpathSync(ARGS.page)}`).href);
    await p.waitForFunction(() => window.__readyPainted !== undefined);
    const [r, rp] = await p.evaluate(() => [window.__ready, window.__readyPainted]);
    ready.push(r);
    painted.push(rp);
    await p.close();
  }
  const size = fs.statSync(ARGS.page).size;
  console.log(`opening (${size} bytes, ${ready.length} times): data-ready median ${percentile(ready, 50).toFixed(1)} ms, ` +
    `p95 ${percentile(ready, 95).toFixed(1)} ms, max ${Math.max(...ready).toFixed(1)} ms; ` +
    `frame after it median ${percentile(painted, 50).toFixed(1)} ms, max ${Math.max(...painted).toFixed(1)} ms`);
  if (percentile(ready, 95) > 100) status = 1;
} finally {
  await close(browser);
}
process.exit(status);
