// The designer's page in a real browser: headless Chromium driven through
// puppeteer-core with real key and mouse events, the page served over HTTP.
// Every check reads the screen back from the canvas's pixels and waits for
// the frames the page draws until the expected picture is there.
// Usage: node page_test.mjs PAGE_DIR WINDOW_SCREEN
// Exits 77 (skipped) when the browser is not installed.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { spawn } from 'node:child_process';
import { join } from 'node:path';
import { PageSession, attr, findChromium, hasText } from './page_session.mjs';

const [pageDir, reader] = process.argv.slice(2);
if (!pageDir || !reader) {
  console.error('usage: node page_test.mjs PAGE_DIR WINDOW_SCREEN');
  process.exit(2);
}
if (!findChromium()) {
  console.log('skipped: chromium is not installed (scripts/install-deps.sh)');
  process.exit(77);
}

const session = new PageSession(pageDir, reader);
const { page } = await (async () => { await session.start(); return session; })();
const key = (name) => page.keyboard.press(name);
const rowText = (s, row) => s.text[row - 1];

// Whether two readings show the same screen. The text cursor's cell reads
// as "?" in its blink's on phase and as its character in the off phase, so
// one cell may differ that way.
const sameScreen = (a, b) => {
  let cursorCells = 0;
  for (let row = 0; row < a.length; ++row) {
    const x = [...a[row]], y = [...b[row]];
    if (x.length !== y.length) return false;
    for (let i = 0; i < x.length; ++i)
      if (x[i] !== y[i] && (x[i] !== '?' && y[i] !== '?' || ++cursorCells > 1)) return false;
  }
  return true;
};

// One step of the test: what it shows, and the steps that show it.
const steps = [];
const step = (what, run) => steps.push({ what, run });

let barAttr = '';
let beforePrompt = null;

step('the page asks the colour question', async () => {
  // Every tone the page's audio starts, by its frequency.
  await page.evaluateOnNewDocument(() => {
    window.tonesStarted = [];
    const start = OscillatorNode.prototype.start;
    OscillatorNode.prototype.start = function (...args) {
      window.tonesStarted.push(this.frequency.value);
      return start.apply(this, args);
    };
  });
  await session.open();
  await session.until('the colour question', (s) => hasText(s, 'Monochrome') && hasText(s, 'Color'));
});

step('the colour question answered', async () => {
  await key('Enter');
  const s = await session.until('the design after Color', (s) => !hasText(s, 'Monochrome') && hasText(s, '(UNTITLED)'));
  barAttr = attr(s, 1, 4);
});

step('typed text in the canvas\'s pixels', async () => {
  await page.keyboard.type('HelloPage');
  await session.until('the typed text', (s) => hasText(s, 'HelloPage'));
});

step('Ctrl-Z and Ctrl-Y reach the designer, not the browser', async () => {
  await page.keyboard.type('Q');
  await session.until('the typed Q', (s) => hasText(s, 'HelloPageQ'));
  await page.keyboard.down('Control');
  await key('z');
  await page.keyboard.up('Control');
  await session.until('the typing undone', (s) => !hasText(s, 'HelloPageQ'));
  await page.keyboard.down('Control');
  await key('y');
  await page.keyboard.up('Control');
  await session.until('the typing redone', (s) => hasText(s, 'HelloPageQ'));
});

step('a held key repeats at the rate the program set', async () => {
  // One key-down and no repeats from the browser: the repeats are the page's.
  await page.keyboard.down('o');
  await session.until('the repeats', (s) => hasText(s, 'HelloPageQooo'));
  await page.keyboard.up('o');
  const repeats = (s) => s.text.join('\n').match(/HelloPageQ(o*)/)[1].length;
  // The last repeat's frame may still wait out the frame interval when the
  // key is let go: counted once two more frames (cursor phases) have come.
  const afterFrames = async (count) => {
    const frames = await session.frames();
    await page.waitForFunction((n, count) => window.Module.vitranoFrames >= n + count, {}, frames, count);
    return repeats(await session.screen());
  };
  const typed = await afterFrames(2);
  // Four frames later (half a second of the cursor's phases) no more have come.
  const later = await afterFrames(4);
  if (later !== typed) throw new Error(`the key went on repeating after it was let go (${typed}, then ${later})`);
});

step('the menu bar opened by a tap of Alt', async () => {
  await key('Alt');
  await session.until('the first title selected', (s) => attr(s, 1, 4) !== barAttr && rowText(s, 1).includes('File'));
  await key('Escape');
  await session.until('the bar as it was', (s) => attr(s, 1, 4) === barAttr);
});

step('the menu bar opened by F10', async () => {
  await key('F10');
  await session.until('the first title selected', (s) => attr(s, 1, 4) !== barAttr);
  await key('Escape');
  await session.until('the bar as it was', (s) => attr(s, 1, 4) === barAttr);
});

step('the menu bar opened by a click', async () => {
  // The click also takes the keys back from a control beside the canvas.
  await page.focus('#upload');
  const title = await session.cellPoint(1, 4);
  await page.mouse.click(title.x, title.y);
  await session.until('the File menu open', (s) => hasText(s, 'DOS PROMPT') && hasText(s, 'Save As...'));
  await key('Escape');
  await session.until('the menu closed', (s) => !hasText(s, 'DOS PROMPT'));
});

step('the canvas follows the page\'s size', async () => {
  // Between whole factors: drawn at the next one, shown at the fitted size.
  await page.setViewport({ width: 1300, height: 800 });
  await page.waitForFunction(() => document.getElementById('screen').width === 1920);
  const shown = await page.evaluate(() => {
    const c = document.getElementById('screen');
    return [c.height, c.getBoundingClientRect().width];
  });
  if (shown[0] !== 1050 || Math.abs(shown[1] - 1300) > 1) throw new Error(`the canvas is ${shown}`);
  await session.until('the design read at the new size', (s) => hasText(s, 'HelloPage') && hasText(s, '(UNTITLED)'));
  await page.setViewport({ width: 800, height: 600 });
  await page.waitForFunction(() => document.getElementById('screen').width === 1280);
});

step('the pointer finds its cell after the pixel ratio changes', async () => {
  // The page keeps its size in CSS pixels and sends no resize event: the
  // canvas stays laid out for the old ratio.
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 2 });
  const at = await session.cellPoint(5, 70);
  await page.mouse.click(at.x, at.y);
  const park = await session.cellPoint(24, 79);
  await page.mouse.move(park.x, park.y);
  await session.until('cell 5, 70 painted', (s) => attr(s, 5, 70) === '77' && attr(s, 5, 69) === '11');
  await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
});

step('the right button swaps row 1, with no browser menu over the canvas', async () => {
  const prevented = await page.evaluate(() => {
    const e = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    return !document.getElementById('screen').dispatchEvent(e);
  });
  if (!prevented) throw new Error('the context menu is not suppressed over the canvas');
  const at = await session.cellPoint(15, 60);
  await page.mouse.click(at.x, at.y, { button: 'right' });
  await session.until('the design\'s own row 1', (s) => !rowText(s, 1).includes('File'));
  await page.mouse.click(at.x, at.y, { button: 'right' });
  await session.until('the menu bar back', (s) => rowText(s, 1).includes('File  Char'));
});

step('a drag painting', async () => {
  const from = await session.cellPoint(12, 10);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let column = 11; column <= 20; ++column) {
    const p = await session.cellPoint(12, column);
    await page.mouse.move(p.x, p.y);
  }
  await page.mouse.up();
  const park = await session.cellPoint(24, 79);
  await page.mouse.move(park.x, park.y);
  await session.until('row 12 painted from column 10 to 20', (s) => {
    for (let column = 10; column <= 20; ++column) if (attr(s, 12, column) !== '77') return false;
    return attr(s, 12, 9) === '11' && attr(s, 12, 21) === '11';
  });
});

step('F2 to F9 type the character set, F5 among them', async () => {
  for (const name of ['F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9']) await key(name);
  await session.until('the first set typed', (s) => hasText(s, '┌┐└┘─│├┤'));
  await page.keyboard.down('Control');
  await key('z');
  await page.keyboard.up('Control');
  await session.until('the typing undone', (s) => !hasText(s, '┌┐└┘─│├┤'));
});

step('Half-Block Mode draws in the half of the cell under the pointer', async () => {
  await key('Alt');
  await key('m');
  await session.until('the Mode menu', (s) => hasText(s, 'Half-Block Mode'));
  await key('h');
  await session.until('the menu closed', (s) => !hasText(s, 'Half-Block Mode'));
  // A half block read from pixels: which half shows the foreground colour
  // (7 on the background 1), however the reader names the cell.
  const lit = (s, row, column) => {
    const c = [...rowText(s, row)][column - 1], a = attr(s, row, column);
    if ((c === '▀' && a === '17') || (c === '▄' && a === '71')) return 'upper';
    if ((c === '▄' && a === '17') || (c === '▀' && a === '71')) return 'lower';
    return c + a;
  };
  const box = await page.evaluate(() => {
    const b = document.getElementById('screen').getBoundingClientRect();
    return { left: b.left, top: b.top, cellWidth: b.width / 80, cellHeight: b.height / 25 };
  });
  const at = (row, column, part) => ({
    x: box.left + (column - 0.5) * box.cellWidth, y: box.top + (row - 1 + part) * box.cellHeight });
  const upper = at(20, 40, 0.25), lower = at(20, 42, 0.75);
  await page.mouse.click(upper.x, upper.y);
  await page.mouse.click(lower.x, lower.y);
  const park = await session.cellPoint(24, 79);
  await page.mouse.move(park.x, park.y);
  await session.until('an upper and a lower half', (s) => lit(s, 20, 40) === 'upper' && lit(s, 20, 42) === 'lower');
  for (let i = 0; i < 2; ++i) {
    await page.keyboard.down('Control');
    await key('z');
    await page.keyboard.up('Control');
  }
  await session.until('both undone', (s) => [...rowText(s, 20)][39] === ' ' && [...rowText(s, 20)][41] === ' ');
  await key('Alt');
  await key('m');
  await session.until('the Mode menu', (s) => hasText(s, 'Mouse Mode'));
  await key('m');
  await session.until('the menu closed', (s) => !hasText(s, 'Half-Block Mode'));
});

step('a copied block goes onto the browser\'s clipboard, and text pasted there comes in', async () => {
  await session.browser.defaultBrowserContext().overridePermissions(
    new URL(session.url).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  // Select Block Mode, "Hello" on row 2 selected by a drag, and Ctrl-C.
  await key('Alt');
  await key('m');
  await session.until('the Mode menu', (s) => hasText(s, 'Select Block Mode'));
  await key('b');
  await session.until('the menu closed', (s) => !hasText(s, 'Select Block Mode'));
  const from = await session.cellPoint(2, 1), to = await session.cellPoint(2, 5);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y);
  await page.mouse.up();
  await session.until('the block shown selected', (s) => attr(s, 2, 1) === '71' && attr(s, 2, 6) !== '71');
  await page.keyboard.down('Control');
  await key('c');
  await page.keyboard.up('Control');
  await page.waitForFunction(() => window.Module.vitranoClipboard === 'Hello');
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  if (copied !== 'Hello') throw new Error(`the browser's clipboard holds "${copied}", not the block`);
  // Another program's text: Ctrl-V floats it, the pointer moves it, Enter drops it.
  await page.evaluate(() => navigator.clipboard.writeText('From afar'));
  await page.keyboard.down('Control');
  await key('v');
  await page.keyboard.up('Control');
  await session.until('the text floating at the text cursor', (s) => rowText(s, 2).includes('HellFrom afar'));
  const drop = await session.cellPoint(20, 30);
  await page.mouse.move(drop.x, drop.y);
  await session.until('the text following the pointer', (s) => rowText(s, 20).includes('From afar'));
  await key('Enter');
  await session.until('the text dropped, row 2 as it was', (s) =>
    rowText(s, 20).slice(29, 38) === 'From afar' && rowText(s, 2).startsWith('HelloPage'));
});

step('DOS PROMPT says the page has no command interpreter', async () => {
  beforePrompt = (await session.screen()).text;
  await key('Alt');
  await key('f');
  await session.until('the File menu', (s) => hasText(s, 'DOS PROMPT'));
  await key('d');
  await session.until('the message', (s) => hasText(s, 'This page has no command interpreter.'));
  await key('Enter');
  await session.until('the design as it was', (s) => sameScreen(s.text, beforePrompt));
});

step('the beep through the page\'s audio', async () => {
  await key('Alt');
  await key('f');
  await key('a');
  await session.until('the Save As dialog', (s) => hasText(s, 'Save As'));
  // More than the field holds (a path of 255 characters): the key that
  // finds it full beeps.
  await page.keyboard.type('x'.repeat(260));
  await page.waitForFunction(() => window.tonesStarted.includes(896));
  await key('Escape');
  await session.until('the dialog closed', (s) => !hasText(s, 'Save As'));
});

step('a font from the page\'s own VITRANO.FNT', async () => {
  const design = (await session.screen()).text.slice(1);
  const chooseFont = async (item) => {
    const before = (await session.screen()).text.join('\n');
    const title = await session.cellPoint(1, 36);
    await page.mouse.click(title.x, title.y);
    await session.until('the Font menu open', (s) => s.text.join('\n') !== before);
    const at = await session.cellPoint(2 + item, 40);
    await page.mouse.click(at.x, at.y);
  };
  // Computer: every glyph changes, so the power-on glyphs no longer read it.
  await chooseFont(1);
  await session.until('the Computer font', (s) => !hasText(s, 'File') && rowText(s, 1).includes('?'));
  await key('Enter');  // its message
  await chooseFont(10);  // Standerd Font
  await session.until('the standard font\'s message', (s) => hasText(s, 'Standerd Font'));
  await key('Enter');
  // Every row of the design reads as before, in the standard font again.
  await session.until('the design as it was', (s) => sameScreen(s.text.slice(1), design) && hasText(s, 'File  Char'));
});

const stored = () => page.evaluate(() => Number(document.body.dataset.stored || 0));

step('Save As writes the design into the browser\'s storage', async () => {
  const before = await stored();
  await key('Alt');
  await key('f');
  await key('a');
  await session.until('the Save As dialog', (s) => hasText(s, 'Save As'));
  await page.keyboard.type('PAGE');
  await key('Enter');
  await session.until('the saved message', (s) => hasText(s, 'Saved'));
  await key('Enter');
  await session.until('the title', (s) => hasText(s, '(PAGE.VTD)'));
  await page.waitForFunction((n) => Number(document.body.dataset.stored || 0) > n, {}, before);
  await page.waitForFunction(() => [...document.querySelectorAll('#downloads button')].some((b) => b.textContent === 'PAGE.VTD'));
});

step('leaving with unsaved changes asks first', async () => {
  // A new background is a change to the design.
  const title = await session.cellPoint(1, 23);
  await page.mouse.click(title.x, title.y);
  await session.until('the B-Clr menu', (s) => hasText(s, 'Magenta'));
  await key('g');
  await session.until('the green background', (s) => attr(s, 20, 40) === '22');
  let asked = null;
  page.once('dialog', (d) => { asked = d.type(); });
  await page.reload({ waitUntil: 'load' });
  if (asked !== 'beforeunload') throw new Error('no question before the page was left');
});

step('the page left with unsaved changes keeps the design as VITRANO.SAV', async () => {
  await session.until('the colour question', (s) => hasText(s, 'Monochrome'));
  await page.waitForFunction(() => [...document.querySelectorAll('#downloads button')].some((b) => b.textContent === 'VITRANO.SAV'));
  const kept = await page.evaluate(() => localStorage.getItem('vitrano.rescue'));
  if (kept !== null) throw new Error('the rescue record is still in local storage after it was put into the working directory');
  // The rescue file is the design record of the green design.
  const [rescued, saved] = await page.evaluate(() =>
    ['VITRANO.SAV', 'PAGE.VTD'].map((name) => [...FS.readFile('/designs/' + name)]));
  if (rescued.length !== saved.length || rescued.slice(0, 4).join() !== saved.slice(0, 4).join())
    throw new Error(`VITRANO.SAV (${rescued.length} bytes) is not a design file as PAGE.VTD (${saved.length} bytes) is`);
  await key('Enter');
  await session.until('the note about the rescue file', (s) => hasText(s, 'is kept in VITRANO.SAV'));
  await key('Enter');
  await session.until('the note closed', (s) => !hasText(s, 'is kept in VITRANO.SAV'));
});

step('a page left again keeps the design beside the earlier rescue, as VITRANO.SA1', async () => {
  await page.keyboard.type('Again');
  await session.until('the typed text', (s) => hasText(s, 'Again'));
  page.once('dialog', () => {});
  await page.reload({ waitUntil: 'load' });
  await session.until('the colour question', (s) => hasText(s, 'Monochrome'));
  await page.waitForFunction(() => [...document.querySelectorAll('#downloads button')].some((b) => b.textContent === 'VITRANO.SA1'));
  const [first, second] = await page.evaluate(() =>
    ['VITRANO.SAV', 'VITRANO.SA1'].map((name) => String.fromCharCode(...FS.readFile('/designs/' + name).slice(43, 55))));
  if (first !== 'VITRANO.SAV ' || second !== 'VITRANO.SA1 ')
    throw new Error(`the rescue files name themselves '${first}' and '${second}'`);
  await key('Enter');
  await session.until('the note naming both rescue files', (s) => hasText(s, 'VITRANO.SAV, VITRANO.SA1.'));
  await key('Enter');
  await session.until('the note closed', (s) => !hasText(s, 'are kept in'));
});

step('after a reload, Open brings the design back from the browser\'s storage', async () => {
  await session.until('an empty design', (s) => hasText(s, '(UNTITLED)') && !hasText(s, 'HelloPage'));
  await key('Alt');
  await key('f');
  await key('o');
  await session.until('the Open dialog', (s) => hasText(s, '*.VTD'));
  await key('Enter');
  await session.until('the list of designs', (s) => hasText(s, 'PAGE.VTD'));
  await key('Enter');
  await session.until('the design back', (s) => hasText(s, 'HelloPage') && attr(s, 20, 40) === '11' && hasText(s, '(PAGE.VTD)'));
});

step('a download of an export', async () => {
  await key('Alt');
  await key('f');
  await key('b');
  await session.until('the Save As .BAS dialog', (s) => hasText(s, 'Save As .BAS'));
  await page.keyboard.type('PAGE');
  await key('Enter');
  await session.until('the saved message', (s) => hasText(s, 'Saved: PAGE.BAS'));
  await key('Enter');
  await page.waitForFunction(() => [...document.querySelectorAll('#downloads button')].some((b) => b.textContent === 'PAGE.BAS'));
  const downloads = join(session.work, 'downloads');
  mkdirSync(downloads);
  const client = await page.createCDPSession();
  await client.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
  const done = new Promise((resolve) => client.on('Browser.downloadProgress', (e) => { if (e.state === 'completed') resolve(); }));
  await page.evaluate(() => [...document.querySelectorAll('#downloads button')].find((b) => b.textContent === 'PAGE.BAS').click());
  await done;
  const got = readFileSync(join(downloads, 'PAGE.BAS'));
  const kept = Buffer.from(await page.evaluate(() => [...FS.readFile('/designs/PAGE.BAS')]));
  if (got.length === 0 || !got.equals(kept)) throw new Error(`the download (${got.length} bytes) is not the export the designer wrote (${kept.length} bytes)`);
});

step('a file dropped onto the page goes into the working directory', async () => {
  const before = await stored();
  await page.evaluate(() => {
    const files = new DataTransfer();
    files.items.add(new File(['dropped text'], 'NOTE.TXT'));
    // A name as the host has it, which the file fields take too; not a wildcard.
    files.items.add(new File(['more'], 'a|b <c>.txt'));
    files.items.add(new File(['none'], 'any*.txt'));
    document.body.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: files }));
  });
  await page.waitForFunction((n) => Number(document.body.dataset.stored || 0) > n, {}, before);
  const kept = await page.evaluate(() => new TextDecoder().decode(FS.readFile('/designs/NOTE.TXT')));
  if (kept !== 'dropped text') throw new Error(`the dropped file holds "${kept}"`);
  const [hostName, wildcard] = await page.evaluate(() =>
    ['a|b <c>.txt', 'any*.txt'].map((name) => FS.analyzePath('/designs/' + name).exists));
  if (!hostName || wildcard) throw new Error(`kept: "a|b <c>.txt" ${hostName}, "any*.txt" ${wildcard}`);
  await page.focus('#screen');
});

step('a file deleted from the list, once the user says so', async () => {
  const exists = () => page.evaluate(() => FS.analyzePath('/designs/NOTE.TXT').exists);
  const clickDelete = () => page.evaluate(() =>
    [...document.querySelectorAll('#downloads .delete')].find((b) => b.title === 'Delete NOTE.TXT').click());
  // Answered No: the file stays.
  await page.evaluate(() => {
    window.realConfirm = window.confirm;
    window.confirm = (question) => { window.asked = question; return false; };
  });
  await clickDelete();
  const asked = await page.evaluate(() => { window.confirm = window.realConfirm; return window.asked; });
  if (!asked || !asked.includes('Delete NOTE.TXT')) throw new Error(`the delete asked "${asked}"`);
  if (!await exists()) throw new Error('NOTE.TXT was deleted though the answer was No');
  // Answered OK (the session accepts every question): gone, from the list and the browser's storage.
  const before = await stored();
  await clickDelete();
  await page.waitForFunction((n) => Number(document.body.dataset.stored || 0) > n, {}, before);
  if (await exists()) throw new Error('NOTE.TXT is still there after the delete');
  if (!session.log.some((l) => l.startsWith('dialog: Delete NOTE.TXT'))) throw new Error('the delete was not asked with a question');
  const listed = await page.evaluate(() => [...document.querySelectorAll('#downloads button')].map((b) => b.textContent));
  if (listed.includes('NOTE.TXT') || !listed.includes('PAGE.VTD')) throw new Error(`the list shows ${listed.join(', ')}`);
  await page.focus('#screen');
});

step('an upload of an ANSI file, converted', async () => {
  const art = join(session.work, 'ART.ANS');
  writeFileSync(art, Buffer.from('\r\n\x1b[0;1;33;44mPAGEART\x1b[0m\r\n', 'latin1'));
  const before = await stored();
  await (await page.$('#upload')).uploadFile(art);
  await page.waitForFunction((n) => Number(document.body.dataset.stored || 0) > n, {}, before);
  await page.focus('#screen');
  await key('Alt');
  await key('f');
  await key('p');
  await session.until('the Convert dialog', (s) => hasText(s, 'Convert Pembrin'));
  await key('Enter');
  // *.* lists every file: the one deleted above is gone for the designer too.
  await session.until('the uploaded file listed', (s) => hasText(s, 'ART.ANS') && !hasText(s, 'NOTE.TXT'));
  await key('Enter');
  await session.until('the converted design', (s) => {
    const row = s.text.findIndex((line) => line.includes('PAGEART'));
    return row >= 0 && attr(s, row + 1, s.text[row].indexOf('PAGEART') + 1) === '1E' && hasText(s, '(UNTITLED)');
  });
});

step('Ctrl-X ends the designer, and the page says so', async () => {
  await page.keyboard.down('Control');
  await key('x');
  await page.keyboard.up('Control');
  await session.until('the question before the converted design is lost', (s) => hasText(s, 'Save changes to UNTITLED?'));
  await key('Tab');  // from Yes to No
  await key('Enter');
  await page.waitForFunction(() => document.getElementById('status').textContent.includes('The designer has ended'));
});

// Drawing together: a host run as the program runs it, the page opened at
// its address after #join=, and what the page draws in the host's design.
let host = null;
const hostDir = join(session.work, 'together');
const hostCell = (bytes, row, column) => bytes[43 + 12 + 2 + ((row - 1) * 80 + column - 1) * 2];

step('the page joins a drawing at the address after #join=', async () => {
  mkdirSync(hostDir);
  host = spawn(join(pageDir, '..', 'vitrano'), ['--serve', join(hostDir, 'JOIN.VTD'), '--port', '0'],
               { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = await new Promise((resolve, reject) => {
    let out = '';
    host.stdout.on('data', (d) => { out += d; if (out.includes('\n')) resolve(out.split('\n')[0]); });
    host.on('exit', () => reject(new Error('the host ended before it printed its address')));
  });
  await page.goto('about:blank');
  await page.goto(`${session.url}#join=${address}&name=Page`, { waitUntil: 'load' });
  await session.until('the colour question', (s) => hasText(s, 'Monochrome'));
  await key('Enter');
  // The rescues of the steps before are told of first.
  await session.until('the note of the rescued designs', (s) => hasText(s, 'brings it back'));
  await key('Enter');
  await session.until('the shared design\'s name on the bar', (s) => hasText(s, 'JOIN.VTD') && !hasText(s, 'UNTITLED'));
});

step('what the page draws reaches the host', async () => {
  const from = await session.cellPoint(8, 30);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let column = 31; column <= 35; ++column) {
    const p = await session.cellPoint(8, column);
    await page.mouse.move(p.x, p.y);
  }
  await page.mouse.up();
  // The host writes its design file once changes pause for two seconds.
  const file = join(hostDir, 'JOIN.VTD');
  for (let tries = 0; ; ++tries) {
    let bytes = null;
    try { bytes = readFileSync(file); } catch {}
    if (bytes && [30, 31, 32, 33, 34, 35].every((c) => hostCell(bytes, 8, c) === 219)) break;
    if (tries === 100) throw new Error('the host\'s design never held the stroke');
    await new Promise((r) => setTimeout(r, 100));
  }
  host.kill('SIGTERM');
  await new Promise((r) => host.on('exit', r));
  host = null;
});

// However the browser hangs, the test ends, and fails.
const kLimitMs = 240000;
const watchdog = setTimeout(() => {
  console.log(`FAIL: the test did not end within ${kLimitMs / 1000} s`);
  process.exit(1);
}, kLimitMs);

let failed = null;
try {
  for (const { what, run } of steps) {
    try {
      await run();
      console.log(`ok: ${what}`);
    } catch (e) {
      failed = `${what}: ${e.message}`;
      break;
    }
  }
} finally {
  if (host) host.kill('SIGKILL');
  const log = session.log.filter((l) => !l.includes('favicon') && !l.includes('404') && !l.includes('willReadFrequently'));
  await session.close();
  if (failed) {
    console.log(`FAIL: ${failed}`);
    if (log.length) console.log(log.join('\n'));
    process.exit(1);
  }
}
clearTimeout(watchdog);
console.log(`PASS (${steps.length} steps)`);
