// What the page must show for a book: the answers of the tests' one model of
// the search, through the same `expect` command the Windows end-to-end test
// asks (tests/support/expect.cpp), one request at a time.
import { spawn } from "node:child_process";
import readline from "node:readline";

export const LISTED = 100;

export class Book {
  constructor(expectPath, wordindex, contents) {
    this.process = spawn(expectPath, [wordindex, contents], { stdio: ["pipe", "pipe", "inherit"] });
    this.answers = [];
    this.waiting = [];
    this.process.on("exit", (code) => {
      for (const w of this.waiting) w.reject(new Error(`expect ended (${code})`));
    });
    readline.createInterface({ input: this.process.stdout }).on("line", (line) => {
      this.waiting.shift().resolve(JSON.parse(line));
    });
    this.cache = new Map();
  }

  ask(...fields) {
    for (const f of fields) {
      if (/[\t\n]/.test(f)) throw new Error(`a field the request cannot carry: ${JSON.stringify(f)}`);
    }
    const request = fields.join("\t");
    if (this.cache.has(request)) return this.cache.get(request);
    const answer = new Promise((resolve, reject) => this.waiting.push({ resolve, reject }));
    this.process.stdin.write(request + "\n");
    this.cache.set(request, answer);
    return answer;
  }

  async load() {
    this.texts = await this.ask("texts");
    this.records = (await this.ask("records")).map(([key, word, pages]) => ({ key, word, pages }));
    return this;
  }

  async hits(term) { return (await this.ask("matches", term)).map((i) => this.records[i]); }
  hitList(term) { return this.ask("hits", term); }
  resultList(terms, distance) { return this.ask("results", String(distance), ...terms); }

  end() { this.process.stdin.end(); }
}
