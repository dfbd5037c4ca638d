// A session with the designer's page: the page served over HTTP on a free
// local port, a private headless Chromium with a fresh profile driving it,
// and the screen read back from the canvas's pixels by the same reader the
// window tests use (window_screen). Shared by the page's test and its
// benchmark.
import { execFileSync } from 'node:child_process';
import { accessSync, constants, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { servePage } from '../../../scripts/serve-page.mjs';

// The browser from the system's packages, found on PATH.
export function findChromium() {
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const path = join(dir, name);
      try {
        accessSync(path, constants.X_OK);
        return path;
      } catch {}
    }
  }
  return null;
}

export class PageSession {
  constructor(pageDir, screenReader) {
    this.pageDir = pageDir;
    this.screenReader = screenReader;
    this.work = mkdtempSync(join(tmpdir(), 'vitrano-page-'));
    this.log = [];
  }

  async start() {
    this.server = await servePage(this.pageDir);
    this.url = `http://127.0.0.1:${this.server.address().port}/vitrano.html`;
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                  '--disable-background-networking', '--disable-component-update', '--disable-sync',
                  `--user-data-dir=${join(this.work, 'profile')}`, '--window-size=800,600'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    this.browser = await puppeteer.launch({
      executablePath: findChromium(),
      headless: true,
      // Chromium's own headless mode, as the arguments give it.
      ignoreDefaultArgs: ['--headless=new'],
      args,
    });
    this.page = (await this.browser.pages())[0] || await this.browser.newPage();
    await this.page.setViewport({ width: 800, height: 600 });
    this.page.on('console', (m) => this.log.push(`console: ${m.text()}`));
    this.page.on('pageerror', (e) => this.log.push(`page error: ${e.message}`));
    this.page.on('dialog', (d) => { this.log.push(`dialog: ${d.message()}`); d.accept(); });
  }

  async open() {
    await this.page.goto(this.url, { waitUntil: 'load' });
    await this.page.waitForSelector('#screen');
  }

  // The screen as 25 rows of text and 25 rows of attributes (background and
  // foreground hex digits per cell, separated by spaces).
  async screen() {
    const { width, height, rgb } = await this.page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const bytes = new Uint8Array(canvas.width * canvas.height * 3);
      for (let i = 0, j = 0; i < data.length; i += 4, j += 3) {
        bytes[j] = data[i];
        bytes[j + 1] = data[i + 1];
        bytes[j + 2] = data[i + 2];
      }
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return { width: canvas.width, height: canvas.height, rgb: btoa(text) };
    });
    const ppm = join(this.work, 'screen.ppm');
    writeFileSync(ppm, Buffer.concat([Buffer.from(`P6\n${width} ${height}\n255\n`), Buffer.from(rgb, 'base64')]));
    const lines = execFileSync(this.screenReader, [ppm], { encoding: 'utf8' }).split('\n');
    this.last = { text: lines.slice(0, 25), attrs: lines.slice(25, 50).map((l) => l.split(' ')) };
    return this.last;
  }

  // How many frames the page has drawn.
  frames() { return this.page.evaluate(() => window.Module.vitranoFrames || 0); }

  // Waits until `check(screen)` holds, reading the screen again after each
  // frame the page draws; fails naming `what` when no frame within the
  // limit makes it hold.
  async until(what, check, limitMs = 20000) {
    const end = Date.now() + limitMs;
    for (;;) {
      const seen = await this.frames();
      const s = await this.screen();
      if (check(s)) return s;
      const left = end - Date.now();
      if (left <= 0) throw new Error(`${what}: not seen\n--- last screen:\n${s.text.join('\n')}`);
      await this.page.waitForFunction((n) => (window.Module.vitranoFrames || 0) > n,
                                      { timeout: left, polling: 'raf' }, seen).catch(() => {});
    }
  }

  // Pixel position on the page of the middle of cell (row, column).
  async cellPoint(row, column) {
    return this.page.evaluate((row, column) => {
      const box = document.getElementById('screen').getBoundingClientRect();
      return { x: box.left + (column - 0.5) * box.width / 80, y: box.top + (row - 0.5) * box.height / 25 };
    }, row, column);
  }

  async close() {
    if (this.browser) await this.browser.close().catch(() => {});
    if (this.server) this.server.close();
    rmSync(this.work, { recursive: true, force: true });
  }
}

export const hasText = (s, text) => s.text.some((line) => line.includes(text));
export const attr = (s, row, column) => s.attrs[row - 1][column - 1];
