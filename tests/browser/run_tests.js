// The web page in a real browser: Debian's chromium, headless, driven as a person would
// drive it, its canvas compared with the headless host's screen after the same steps.
//
//   node run_tests.js SITE_FOLDER HEADLESS_BINARY
//
// Exits 77 (skipped) when the site or chromium is not there.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { describe, test, before, after } = require('node:test');

const [site, binary] = process.argv.slice(2).map((argument) => path.resolve(argument));
if (!site || !binary) {
  console.error('usage: node run_tests.js SITE_FOLDER HEADLESS_BINARY');
  process.exit(2);
}
const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
const needed = [path.join(site, 'index.html'), path.join(site, 'vgasprite.wasm'), chromiumPath,
                path.join(__dirname, 'node_modules', 'puppeteer-core')];
for (const file of needed) {
  if (!fs.existsSync(file)) {
    console.log(`skipped: ${file} is missing (./setup.sh test builds and installs it)`);
    process.exit(77);
  }
}

const { launchChromium } = require('./chromium');
const { serveFolder } = require('./static_server');
const {
  headlessRun, playOnPage, waitForScreen, lastPointer, pause, canvasPixels, differences,
} = require('./steps');

// Places on the editor screen.
const swatch = [161, 141];
const zoomCell = [40, 12];
const put = [215, 35];
const save = [268, 35];
const load = [268, 19];
const exit = [212, 19];
const defaultPointer = [95, 167];
const helpPointer = [160, 100];

const closeTitle = [{ key: 'Enter' }];
const paintAndPut = [
  { click: swatch },
  { drag: [[20, 20], [28, 20], [36, 20], [44, 28], [52, 36]] },
  { click: put },
  { wait: 1500 },
];
const saveAs = (name) => [{ click: save }, { wait: 300 }, { type: name }, { key: 'Enter' }, { wait: 1500 }];
const loadByName = (name) => [{ click: load }, { wait: 300 }, { type: name }, { key: 'Enter' }, { wait: 1500 }];

let chromium;
let server;

// The tests run a few at a time, each in a browser context of its own (its own storage),
// in one chromium.
const pageTests = [];
const pageTest = (name, body) => pageTests.push([name, body]);
const testsAtATime = 4;

// A page of its own (its own storage) with the site loaded and the program started.
async function openPage({ context } = {}) {
  const browserContext = context || await chromium.browser.createBrowserContext();
  const page = await browserContext.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.setViewport({ width: 1280, height: 800 });
  await page.goto(server.url);
  await page.waitForFunction(() => document.getElementById('status').textContent !== 'Starting…', { polling: 50 });
  await pause(300);
  return { page, context: browserContext, problems };
}

async function statusLine(page) {
  return page.$eval('#status', (line) => line.textContent);
}

async function listedFiles(page) {
  return page.$$eval('#files tbody tr', (rows) => rows.map((row) => row.cells[0].textContent));
}

async function expectScreen(page, steps, files, pointer, skipped, settleFrames) {
  const headless = headlessRun(binary, steps, files, settleFrames);
  const found = await waitForScreen(page, headless, pointer || lastPointer(steps) || defaultPointer,
                                    skipped);
  assert.equal(found.length, 0,
               `${found.length} pixels differ from the headless host's, first ${JSON.stringify(found.slice(0, 3))}`);
  return headless;
}

async function uploadFiles(page, files) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vgasprite-upload-'));
  const paths = Object.entries(files).map(([name, bytes]) => {
    const file = path.join(folder, name);
    fs.writeFileSync(file, bytes);
    return file;
  });
  const input = await page.$('#upload');
  await input.uploadFile(...paths);
  await page.waitForFunction(() => document.getElementById('file-message').textContent !== '', { polling: 50 });
  fs.rmSync(folder, { recursive: true, force: true });
}

pageTest('the editor screen after the title is the headless host\'s', async () => {
  const { page, context, problems } = await openPage();
  await playOnPage(page, closeTitle);
  await expectScreen(page, closeTitle);
  assert.deepEqual(problems, []);
  await context.close();
});

pageTest('painting and PUT with the mouse give the headless host\'s screen', async () => {
  const { page, context } = await openPage();
  const steps = [...closeTitle, ...paintAndPut];
  await playOnPage(page, steps);
  await expectScreen(page, steps);
  await context.close();
});

pageTest('the keys reach the program: N, F5, the cursor keys, F1 help and Esc', async () => {
  const { page, context } = await openPage();
  const steps = [
    ...closeTitle, { click: swatch }, { drag: [[20, 20], [28, 20], [36, 28]] },
    { key: 'KeyN' }, { wait: 300 }, { key: 'F5' }, { wait: 300 }, { key: 'ArrowDown' }, { wait: 300 },
    { key: 'F1' }, { wait: 500 }, { key: 'Escape' }, { wait: 500 },
  ];
  await playOnPage(page, steps);
  // The help puts the pointer in the middle of the screen, and there it stays.
  await expectScreen(page, steps, {}, helpPointer);
  await context.close();
});

pageTest('the palette editor opens with Space as in the headless host', async () => {
  const { page, context } = await openPage();
  const steps = [...closeTitle, { move: [300, 10] }, { key: 'Space' }, { wait: 500 }];
  await playOnPage(page, steps);
  // The two marker lines there take a new colour on every pass of the editor's loop.
  const markers = [[160, 150, 8, 1], [160, 159, 8, 1]];
  await expectScreen(page, steps, {}, null, markers);
  await context.close();
});

pageTest('a SAVE survives a reload, and LOAD brings the objects back', async () => {
  const { page, context } = await openPage();
  const first = [...closeTitle, ...paintAndPut, ...saveAs('hero')];
  await playOnPage(page, first);
  const saved = await expectScreen(page, first);
  assert.ok(saved.files['hero.Z4'], 'the headless host saved hero.Z4');
  assert.deepEqual(await listedFiles(page), ['hero.Z4']);

  await page.reload();
  await page.waitForFunction(() => document.getElementById('status').textContent !== 'Starting…', { polling: 50 });
  await pause(300);
  assert.deepEqual(await listedFiles(page), ['hero.Z4']);
  const second = [...closeTitle, ...loadByName('hero')];
  await playOnPage(page, second);
  await expectScreen(page, second, { 'hero.Z4': saved.files['hero.Z4'] });
  await context.close();
});

pageTest('a download gives the bytes of the file the program wrote', async () => {
  const { page, context } = await openPage();
  const steps = [...closeTitle, ...paintAndPut, ...saveAs('walk')];
  await playOnPage(page, steps);
  const headless = await expectScreen(page, steps);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vgasprite-download-'));
  const session = await chromium.browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior',
                     { behavior: 'allow', downloadPath: folder, browserContextId: context.id });
  const link = await page.$('#files a[download="walk.Z4"]');
  assert.ok(link, 'the panel has a download link named walk.Z4');
  await link.click();
  const file = path.join(folder, 'walk.Z4');
  for (let waited = 0; !fs.existsSync(file) && waited < 5000; waited += 100) await pause(100);
  const downloaded = fs.readFileSync(file);
  fs.rmSync(folder, { recursive: true, force: true });

  const stored = Buffer.from(await page.evaluate(() => new Promise((resolve, reject) => {
    const opening = indexedDB.open('vgasprite');
    opening.onsuccess = () => {
      const reading = opening.result.transaction('files').objectStore('files').get('walk.Z4');
      reading.onsuccess = () => resolve(Array.from(reading.result.data));
      reading.onerror = () => reject(reading.error);
    };
  })));
  assert.deepEqual(downloaded, stored, 'the download is the stored file');
  // The palette on the display goes into the file, the shimmering mark's level with it;
  // everything else is as the headless host wrote it.
  const expected = Buffer.from(headless.files['walk.Z4']);
  assert.equal(downloaded.length, expected.length);
  const mark = downloaded.length - 768 + 170 * 3;
  downloaded.fill(0, mark, mark + 3);
  expected.fill(0, mark, mark + 3);
  assert.deepEqual(downloaded, expected);
  await context.close();
});

pageTest('an uploaded file loads and its delete button removes it; a name DOS cannot hold is refused', async () => {
  const made = headlessRun(binary, [...closeTitle, ...paintAndPut, ...saveAs('ball')]);
  const { page, context } = await openPage();
  await uploadFiles(page, { 'ball.Z4': made.files['ball.Z4'] });
  assert.match(await page.$eval('#file-message', (line) => line.textContent), /ball\.Z4 added/);
  await uploadFiles(page, { 'a-long-name.Z4': made.files['ball.Z4'] });
  assert.match(await page.$eval('#file-message', (line) => line.textContent), /not added/);
  assert.deepEqual(await listedFiles(page), ['ball.Z4']);
  const steps = [...closeTitle, ...loadByName('ball')];
  await playOnPage(page, steps);
  await expectScreen(page, steps, { 'ball.Z4': made.files['ball.Z4'] });

  // Its delete button takes it away, from the browser's storage as well.
  await page.click('#files button[title="Delete ball.Z4"]');
  await page.waitForFunction(() => document.querySelectorAll('#files tbody tr').length === 0,
                             { polling: 50 });
  await pause(300);
  await page.reload();
  await page.waitForFunction(() => document.getElementById('status').textContent !== 'Starting…',
                             { polling: 50 });
  assert.deepEqual(await listedFiles(page), []);
  await context.close();
});

pageTest('a damaged upload gives the program\'s own error, in LOAD and in F8', async () => {
  const damaged = Buffer.from('This is not a Z4 file nor a picture, only text.\n');
  const cases = [
    { file: 'BROKEN.Z4', opening: [{ click: load }] },
    { file: 'BROKEN.PCX', opening: [{ move: [300, 10] }, { key: 'F8' }] },
  ];
  for (const c of cases) {
    const { page, context } = await openPage();
    await uploadFiles(page, { [c.file]: damaged });
    const steps = [...closeTitle, ...c.opening, { wait: 300 }, { type: 'broken' }, { key: 'Enter' }];
    await playOnPage(page, steps);
    // The message shows for a moment: the screen is compared while it shows.
    await expectScreen(page, steps, { [c.file]: damaged }, null, [], 4);
    await context.close();
  }
});

pageTest('a page left with changes says at its next load that a recovery copy is there', async () => {
  const { page, context } = await openPage();
  await playOnPage(page, [...closeTitle, ...paintAndPut]);
  await page.reload();
  await page.waitForFunction(() => /RECOVER\.Z4/.test(document.getElementById('status').textContent), { polling: 50 });
  assert.match(await statusLine(page), /RECOVER\.Z4 holds 1 object/);
  assert.deepEqual(await listedFiles(page), ['RECOVER.Z4']);
  await context.close();
});

pageTest('the recovery copy is kept while a question waits for a key', async () => {
  const { page, context } = await openPage();
  // The name entry of SAVE waits for a key; the copy is due 30 s after the PUT.
  await playOnPage(page, [...closeTitle, ...paintAndPut, { click: save }]);
  await page.waitForFunction(() => /RECOVER\.Z4/.test(document.getElementById('files').textContent),
                             { polling: 250, timeout: 40000 });
  assert.deepEqual(await listedFiles(page), ['RECOVER.Z4']);
  await context.close();
});

pageTest('EXIT shows the exit picture and the page offers a new start', async () => {
  const { page, context, problems } = await openPage();
  const steps = [...closeTitle, { click: exit }, { wait: 300 }, { key: 'KeyY' }, { wait: 800 }];
  await playOnPage(page, steps);
  const headless = headlessRun(binary, steps);
  const shown = await canvasPixels(page);
  assert.notDeepEqual(shown.subarray(0, 4 * 320 * 100), Buffer.alloc(4 * 320 * 100), 'a picture shows');
  assert.ok(headless.memory.some((value) => value !== 0));
  await page.keyboard.press('Enter');
  await page.waitForSelector('#ended:not([hidden])');
  await page.click('#restart');
  await pause(500);
  await playOnPage(page, closeTitle);
  await expectScreen(page, closeTitle);
  assert.deepEqual(problems, []);
  await context.close();
});

pageTest('a start that cannot be made is one line on the page, without a script error', async () => {
  const cases = [
    { name: 'no WebAssembly', prepare: () => { delete window.WebAssembly; },
      line: /cannot start: this browser does not run WebAssembly/ },
    { name: 'storage refused',
      prepare: () => {
        indexedDB.open = () => { throw new DOMException('The user denied permission.', 'SecurityError'); };
      },
      line: /cannot start: the browser refuses it storage for its files/ },
  ];
  for (const c of cases) {
    const context = await chromium.browser.createBrowserContext();
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    await page.evaluateOnNewDocument(c.prepare);
    await page.goto(server.url);
    await page.waitForFunction(() => document.getElementById('status').className === 'failure',
                               { polling: 50 });
    assert.match(await statusLine(page), c.line, c.name);
    assert.deepEqual(problems, [], c.name);
    await context.close();
  }
});

// Where the pointer stands on the canvas: the top left corner of the pixels that differ
// from the headless host's screen, which holds no pointer.
async function pointerCorner(page, headless) {
  const found = differences(await canvasPixels(page), headless, null);
  if (found.length === 0) return null;
  return { x: Math.min(...found.map((pixel) => pixel.x)), y: Math.min(...found.map((pixel) => pixel.y)) };
}

async function pressWithCtrl(page, key) {
  await page.keyboard.down('Control');
  await page.keyboard.press(key);
  await page.keyboard.up('Control');
}

pageTest('Ctrl+F10 captures the mouse, and then F2 and F4 set its speed', async () => {
  const { page, context } = await openPage();
  const editor = headlessRun(binary, closeTitle);
  await playOnPage(page, [...closeTitle, { move: [100, 60] }]);
  await pressWithCtrl(page, 'F10');
  await page.waitForFunction(() => document.pointerLockElement !== null, { polling: 50, timeout: 3000 });
  assert.match(await page.$eval('#capture', (button) => button.textContent), /Release/);

  // The same hand motion, after F4 (slow) and after F2 (fast).
  const box = await page.$eval('#screen', (canvas) => canvas.getBoundingClientRect().toJSON());
  let handX = box.left + box.width / 2;
  const handY = box.top + box.height / 2;
  await page.mouse.move(handX, handY);
  const motion = async (key) => {
    await page.keyboard.press(key);
    await pause(2000);  // the message goes
    const before = await pointerCorner(page, editor);
    handX += 40;
    await page.mouse.move(handX, handY, { steps: 4 });
    await pause(300);
    const after = await pointerCorner(page, editor);
    return after.x - before.x;
  };
  const slow = await motion('F4');
  const fast = await motion('F2');
  assert.ok(slow > 0, `the pointer moved ${slow} pixels after F4`);
  assert.ok(fast >= 3 * slow, `${fast} pixels after F2, ${slow} after F4`);

  await pressWithCtrl(page, 'F10');
  await page.waitForFunction(() => document.pointerLockElement === null, { polling: 50, timeout: 3000 });
  await context.close();
});

pageTest('the picture takes the largest whole-number scale that fits, and 4:3 stretches it', async () => {
  const { page, context } = await openPage();
  const size = () => page.$eval('#screen', (canvas) => {
    const box = canvas.getBoundingClientRect();
    const display = document.getElementById('display');
    return { width: box.width, height: box.height, room: [display.clientWidth, display.clientHeight],
             ratio: window.devicePixelRatio, store: [canvas.width, canvas.height] };
  });
  const square = await size();
  assert.deepEqual(square.store, [320, 200]);
  const scale = square.width * square.ratio / 320;
  assert.equal(scale, Math.floor(scale));
  assert.equal(square.height * square.ratio, 200 * scale);
  assert.ok(320 * (scale + 1) > square.room[0] * square.ratio ||
            200 * (scale + 1) > square.room[1] * square.ratio, 'the next scale would not fit');
  await page.click('#aspect');
  await pause(200);
  const tall = await size();
  const tallScale = tall.width * tall.ratio / 320;
  assert.equal(tallScale, Math.floor(tallScale));
  assert.equal(tall.height * tall.ratio, 240 * tallScale);
  await context.close();
});

pageTest('files dropped onto the page go into the folder', async () => {
  const made = headlessRun(binary, [...closeTitle, ...paintAndPut, ...saveAs('drop')]);
  const { page, context } = await openPage();
  await page.evaluate((bytes) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(bytes)], 'drop.Z4'));
    document.getElementById('display').dispatchEvent(
      new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, Array.from(made.files['drop.Z4']));
  await page.waitForFunction(() => document.getElementById('file-message').textContent !== '',
                             { polling: 50 });
  assert.deepEqual(await listedFiles(page), ['drop.Z4']);
  const steps = [...closeTitle, ...loadByName('drop')];
  await playOnPage(page, steps);
  await expectScreen(page, steps, { 'drop.Z4': made.files['drop.Z4'] });
  await context.close();
});

pageTest('the other screens open as in the headless host', async () => {
  const twoObjects = [{ click: swatch }, { drag: [[20, 20], [28, 20]] }, { click: put }, { wait: 1500 },
                      { click: put }, { wait: 1500 }];
  const exportAll = [{ move: [300, 10] }, { key: 'KeyS' }, { wait: 300 }, { type: 'sheet' },
                     { key: 'Enter' }, { wait: 1500 }];
  const exported = headlessRun(binary, [...closeTitle, ...twoObjects, ...exportAll]).files;
  const picture = exported[Object.keys(exported).find((name) => /\.pcx$/i.test(name))];
  assert.ok(picture, 'the headless host exported a PCX picture');
  const cases = [
    // Its marker lines take a new colour on every pass of its loop, as the palette editor's.
    { name: 'font editor (F7)', steps: [{ move: [300, 10] }, { key: 'F7' }, { wait: 500 }],
      skipped: [[159, 166, 8, 1], [159, 176, 8, 1]] },
    { name: 'animation player (ANIM)', steps: [...twoObjects, { click: [260, 67] }, { wait: 800 }] },
    { name: 'the export of all objects (S)', steps: [...twoObjects, ...exportAll] },
    { name: 'the take screen (F8, then F9)', files: { 'SHEET.PCX': picture },
      steps: [{ click: put }, { wait: 1500 }, { move: [300, 10] }, { key: 'F8' }, { wait: 300 },
              { type: 'sheet' }, { key: 'Enter' }, { wait: 1500 }, { key: 'F9' }, { wait: 500 },
              { move: [100, 80] }] },
  ];
  for (const c of cases) {
    const { page, context, problems } = await openPage();
    if (c.files) await uploadFiles(page, c.files);
    const steps = [...closeTitle, ...c.steps];
    await playOnPage(page, steps);
    await expectScreen(page, steps, c.files, null, c.skipped).catch((error) => {
      error.message = `${c.name}: ${error.message}`;
      throw error;
    });
    assert.deepEqual(problems, [], c.name);
    await context.close();
  }
});

describe('the page in chromium', { concurrency: testsAtATime }, () => {
  before(async () => {
    server = await serveFolder(site);
    chromium = await launchChromium();
  });
  after(async () => {
    if (chromium) await chromium.close();
    if (server) await server.close();
  });
  for (const [name, body] of pageTests) test(name, body);
});
