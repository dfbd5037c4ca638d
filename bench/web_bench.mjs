// Figures of the web page in headless Chromium: page load to the first
// frame, the CPU the browser spends over 10 s of idling on the main screen
// and with a pull-down open, and the time from a key event to the frame
// that shows it.
// Usage: node bench/web_bench.mjs [BUILD_DIR]   (default: build; make web first)
import { readFileSync, readdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { PageSession, hasText } from '../tests/frontends/web/page_session.mjs';

const build = resolve(process.argv[2] || 'build');
const idleSeconds = Number(process.env.IDLE_SECONDS || 10);
const kLoads = 5;
const kKeys = 40;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const mean = (xs) => xs.reduce((a, b) => a + b, 0) / xs.length;

// CPU time (user and system, in ticks) of the browser and all its children.
function browserTicks(pid) {
  const processes = readdirSync('/proc').filter((d) => /^\d+$/.test(d));
  const parent = new Map();
  const ticks = new Map();
  for (const p of processes) {
    try {
      const stat = readFileSync(`/proc/${p}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(p), Number(fields[1]));
      ticks.set(Number(p), Number(fields[11]) + Number(fields[12]));
    } catch {}
  }
  const inTree = (p) => { for (let q = p; q > 1; q = parent.get(q) || 0) if (q === pid) return true; return false; };
  let sum = 0;
  for (const [p, t] of ticks) if (inTree(p)) sum += t;
  return sum;
}
const kTicksPerSecond = 100;  // USER_HZ on Linux

const session = new PageSession(join(build, 'web'), join(build, 'tests/frontends/sdl/window_screen'));
await session.start();
const { page } = session;
await page.evaluateOnNewDocument(() => { window.Module = { vitranoStats: { keyToFrameMs: [] } }; });

try {
  const firstFrames = [];
  for (let i = 0; i < kLoads; ++i) {
    await session.open();
    await page.waitForFunction(() => window.Module.vitranoFirstFrameMs !== undefined);
    firstFrames.push(await page.evaluate(() => window.Module.vitranoFirstFrameMs));
  }
  await session.until('the colour question', (s) => hasText(s, 'Monochrome'));
  await page.keyboard.press('Enter');
  await session.until('the design', (s) => hasText(s, '(UNTITLED)'));

  const client = await page.createCDPSession();
  await client.send('Performance.enable');
  const taskSeconds = async () =>
    (await client.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const pid = session.browser.process().pid;
  const idle = async () => {
    const t0 = await taskSeconds(), c0 = browserTicks(pid), f0 = await session.frames(), w0 = Date.now();
    await new Promise((r) => setTimeout(r, idleSeconds * 1000));
    const t1 = await taskSeconds(), c1 = browserTicks(pid), f1 = await session.frames(), w1 = Date.now();
    const wall = (w1 - w0) / 1000;
    return { page: (100 * (t1 - t0)) / wall, browser: (100 * (c1 - c0)) / kTicksPerSecond / wall,
             frames: (f1 - f0) / wall };
  };
  const mainScreen = await idle();
  await page.keyboard.press('Alt');
  await page.keyboard.press('f');
  await session.until('the File menu', (s) => hasText(s, 'DOS PROMPT'));
  const pullDown = await idle();
  await page.keyboard.press('Escape');
  await page.keyboard.press('Escape');
  await session.until('the menu closed', (s) => !hasText(s, 'DOS PROMPT'));

  await page.evaluate(() => { window.Module.vitranoStats.keyToFrameMs.length = 0; });
  for (let i = 0; i < kKeys; ++i) {
    const before = await page.evaluate(() => window.Module.vitranoStats.keyToFrameMs.length);
    await page.keyboard.press(i % 2 ? 'a' : 'b');
    await page.waitForFunction((n) => window.Module.vitranoStats.keyToFrameMs.length > n, {}, before);
  }
  const latencies = await page.evaluate(() => window.Module.vitranoStats.keyToFrameMs);

  const bytes = (name) => readFileSync(join(build, 'web', name)).length;
  console.log(`page: vitrano.html ${bytes('vitrano.html')} bytes, vitrano.js ${bytes('vitrano.js')}, vitrano.wasm ${bytes('vitrano.wasm')}`);
  console.log(`load to first frame: ${median(firstFrames).toFixed(0)} ms (median of ${kLoads}; ${Math.min(...firstFrames).toFixed(0)} to ${Math.max(...firstFrames).toFixed(0)})`);
  for (const [label, r] of [['main screen', mainScreen], ['pull-down open', pullDown]])
    console.log(`idle ${label}: page's main thread ${r.page.toFixed(2)} % of a core, whole browser ${r.browser.toFixed(2)} %, ${r.frames.toFixed(1)} frames/s`);
  console.log(`key event to its frame: ${mean(latencies).toFixed(1)} ms on average, ${Math.max(...latencies).toFixed(1)} ms at worst (${latencies.length} keys)`);
} finally {
  await session.close();
}
