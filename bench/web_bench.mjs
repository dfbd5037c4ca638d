// Figures of the web page in headless Chromium: page load to the first
// frame; the CPU and the wake-ups the browser spends over 10 s of idling,
// on a blank page, on the main screen while the cursor blinks, at rest
// (once the cursor's blink rests after its quiet spell) and at rest with a
// pull-down open; and the time from a key event to the frame that shows it.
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

// CPU time (user and system, in ticks) and wake-ups (context switches of
// every thread) of the browser and all its children.
function browserUsage(pid) {
  const processes = readdirSync('/proc').filter((d) => /^\d+$/.test(d));
  const parent = new Map();
  const usage = new Map();
  for (const p of processes) {
    try {
      const stat = readFileSync(`/proc/${p}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parent.set(Number(p), Number(fields[1]));
      let switches = 0;
      for (const t of readdirSync(`/proc/${p}/task`)) {
        const status = readFileSync(`/proc/${p}/task/${t}/status`, 'utf8');
        for (const m of status.matchAll(/ctxt_switches:\s+(\d+)/g)) switches += Number(m[1]);
      }
      usage.set(Number(p), { ticks: Number(fields[11]) + Number(fields[12]), switches });
    } catch {}
  }
  const inTree = (p) => { for (let q = p; q > 1; q = parent.get(q) || 0) if (q === pid) return true; return false; };
  const sum = { ticks: 0, switches: 0 };
  for (const [p, u] of usage) {
    if (!inTree(p)) continue;
    sum.ticks += u.ticks;
    sum.switches += u.switches;
  }
  return sum;
}
const kTicksPerSecond = 100;  // USER_HZ on Linux

const session = new PageSession(join(build, 'web'), join(build, 'tests/frontends/sdl/window_screen'));
await session.start();
const { page } = session;
await page.evaluateOnNewDocument(() => { window.Module = { vitranoStats: { keyToFrameMs: [] } }; });

const pause = (ms) => new Promise((r) => setTimeout(r, ms));
const pid = session.browser.process().pid;
// The whole browser over `seconds` of doing nothing on the page it shows.
const browserIdle = async (seconds) => {
  const u0 = browserUsage(pid), w0 = Date.now();
  await pause(seconds * 1000);
  const u1 = browserUsage(pid), wall = (Date.now() - w0) / 1000;
  return { browser: (100 * (u1.ticks - u0.ticks)) / kTicksPerSecond / wall,
           wakeups: (u1.switches - u0.switches) / wall };
};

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
  const idle = async (seconds) => {
    const t0 = await taskSeconds(), f0 = await session.frames(), w0 = Date.now();
    const whole = await browserIdle(seconds);
    const t1 = await taskSeconds(), f1 = await session.frames(), wall = (Date.now() - w0) / 1000;
    return { page: (100 * (t1 - t0)) / wall, frames: (f1 - f0) / wall, ...whole };
  };
  // The page rests the cursor's blink 10 s after its last input; the
  // blinking is measured within that spell, the rest after it.
  const kCursorRestMs = 10000;
  let lastInput = Date.now();
  const key = async (name) => { await page.keyboard.press(name); lastInput = Date.now(); };
  const atRest = async () => {
    await pause(Math.max(0, lastInput + kCursorRestMs + 500 - Date.now()));
    return idle(idleSeconds);
  };
  await key('ArrowRight');
  await key('ArrowLeft');
  const blinking = await idle(Math.min(idleSeconds, 8));
  // The pull-down first: the browser is still busy for a while after the
  // page's loads (compiling its module further, among other things).
  await key('Alt');
  await key('f');
  await session.until('the File menu', (s) => hasText(s, 'DOS PROMPT'));
  const pullDown = await atRest();
  await key('Escape');
  await key('Escape');
  await session.until('the menu closed', (s) => !hasText(s, 'DOS PROMPT'));
  const mainScreen = await atRest();

  await page.evaluate(() => { window.Module.vitranoStats.keyToFrameMs.length = 0; });
  for (let i = 0; i < kKeys; ++i) {
    const before = await page.evaluate(() => window.Module.vitranoStats.keyToFrameMs.length);
    await page.keyboard.press(i % 2 ? 'a' : 'b');
    await page.waitForFunction((n) => window.Module.vitranoStats.keyToFrameMs.length > n, {}, before);
  }
  const latencies = await page.evaluate(() => window.Module.vitranoStats.keyToFrameMs);

  // The same browser on a blank page, for comparison.
  await page.goto('about:blank');
  await pause(2000);
  const blank = await browserIdle(idleSeconds);

  const bytes = (name) => readFileSync(join(build, 'web', name)).length;
  console.log(`page: vitrano.html ${bytes('vitrano.html')} bytes, vitrano.js ${bytes('vitrano.js')}, vitrano.wasm ${bytes('vitrano.wasm')}`);
  console.log(`load to first frame: ${median(firstFrames).toFixed(0)} ms (median of ${kLoads}; ${Math.min(...firstFrames).toFixed(0)} to ${Math.max(...firstFrames).toFixed(0)})`);
  console.log(`idle blank page: whole browser ${blank.browser.toFixed(2)} % of a core, ${blank.wakeups.toFixed(0)} wake-ups/s`);
  for (const [label, r] of [['main screen, cursor blinking', blinking], ['main screen at rest', mainScreen],
                            ['pull-down open at rest', pullDown]])
    console.log(`idle ${label}: page's main thread ${r.page.toFixed(2)} % of a core, whole browser ${r.browser.toFixed(2)} % ` +
                `(${(r.browser / blank.browser).toFixed(1)} times the blank page's), ${r.wakeups.toFixed(0)} wake-ups/s, ${r.frames.toFixed(1)} frames/s`);
  console.log(`key event to its frame: ${mean(latencies).toFixed(1)} ms on average, ${Math.max(...latencies).toFixed(1)} ms at worst (${latencies.length} keys)`);
} finally {
  await session.close();
}
