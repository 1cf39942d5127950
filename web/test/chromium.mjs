// The system's Chromium, headless, for the page's tests and benchmark: no
// browser is downloaded, and a machine without Chromium fails loudly.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

export const CHROMIUM = process.env.BOOKSEARCH_CHROMIUM || "/usr/bin/chromium";

export async function launch() {
  if (!fs.existsSync(CHROMIUM)) {
    throw new Error(`Chromium is missing (${CHROMIUM}); run scripts/setup.sh`);
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "booksearch-chromium-"));
  // A closed machine: every background connection Chromium would try is off.
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    `--user-data-dir=${profile}`, "--window-size=1280,1024"];
  // The sandbox cannot start as root.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, args, headless: true,
    userDataDir: profile, defaultViewport: { width: 1200, height: 900 } });
  browser.profile = profile;
  return browser;
}

export async function close(browser) {
  await browser.close();
  fs.rmSync(browser.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
}

// Opens the page from its file and waits until the engine is loaded. Every
// request the page makes is recorded: it must make none but its own file.
export async function open(browser, file) {
  const page = await browser.newPage();
  const requests = [];
  const errors = [];
  page.on("request", (request) => requests.push(request.url()));
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  const url = pathToFileURL(path.resolve(file)).href;
  await page.goto(url);
  await page.waitForSelector("html[data-ready]");
  return { page, url, requests, errors };
}
