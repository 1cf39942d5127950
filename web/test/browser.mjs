// The system's browsers, headless, for the page's tests and benchmark:
// Debian's Chromium (DevTools protocol) and Firefox ESR (WebDriver BiDi),
// both driven by puppeteer-core. No browser is downloaded, and a machine
// without one fails loudly.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

export const BROWSERS = {
  chromium: process.env.BOOKSEARCH_CHROMIUM || "/usr/bin/chromium",
  firefox: process.env.BOOKSEARCH_FIREFOX || "/usr/bin/firefox-esr",
};

// A closed machine: every background connection a browser would try is off.
const FIREFOX_PREFS = {
  "app.update.enabled": false, "browser.safebrowsing.malware.enabled": false,
  "browser.safebrowsing.phishing.enabled": false, "datareporting.policy.dataSubmissionEnabled": false,
  "extensions.update.enabled": false, "network.captive-portal-service.enabled": false,
  "network.connectivity-service.enabled": false, "browser.region.network.url": "",
  "toolkit.telemetry.enabled": false, "network.dns.disablePrefetch": true,
};

// `prefs`: Firefox preferences beyond the closed machine's, for a case that
// needs the browser set up as a reader's may be (a contrast theme).
export async function launch(name = "chromium", { prefs = {} } = {}) {
  const executablePath = BROWSERS[name];
  if (!executablePath) throw new Error(`no such browser: ${name}`);
  if (!fs.existsSync(executablePath)) {
    throw new Error(`${name} is missing (${executablePath}); run scripts/setup.sh`);
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `booksearch-${name}-`));
  const options = { executablePath, headless: true, userDataDir: profile,
    defaultViewport: { width: 1200, height: 900 } };
  let browser;
  if (name === "firefox") {
    browser = await puppeteer.launch({ ...options, browser: "firefox", extraPrefsFirefox: { ...FIREFOX_PREFS, ...prefs } });
  } else {
    const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      `--user-data-dir=${profile}`, "--window-size=1280,1024"];
    // The sandbox cannot start as root.
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
    browser = await puppeteer.launch({ ...options, args });
  }
  browser.profile = profile;
  browser.kind = name;
  return browser;
}

export async function close(browser) {
  await browser.close();
  fs.rmSync(browser.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
}

// Opens the page from its file and waits until the engine is loaded (or the
// page says it failed to). Every request the page makes is recorded: it must
// make none but its own file. `hash`: the address's fragment, "#..." or "".
export async function open(browser, file, { failing = false, hash = "" } = {}) {
  const page = await browser.newPage();
  const requests = [];
  const errors = [];
  page.on("request", (request) => requests.push(request.url()));
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  const url = pathToFileURL(path.resolve(file)).href;
  await page.goto(url + hash);
  await page.waitForSelector("html[data-ready]");
  const ready = await page.$eval("html", (h) => h.getAttribute("data-ready"));
  if ((ready === "failed") !== failing) throw new Error(`the page's ready state: ${JSON.stringify(ready)}`);
  return { page, url, requests, errors };
}
