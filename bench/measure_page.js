// Measures the web page (build-web/site/) in headless chromium, for bench/README.md:
//
//   node bench/measure_page.js [--site FOLDER] [--runs N] [--seconds N]
//
// - first picture: from the start of the navigation to the first rectangle the program
//   draws on the canvas, on a server of localhost (the median of the runs, each with a
//   fresh profile, so nothing comes from a cache);
// - idle CPU: the CPU time of chromium's renderer and GPU processes together while the
//   page shows the editor screen and nobody touches it, in % of one core;
// - the download: every file of the site, as it is and compressed with gzip -9 and with
//   brotli, as a web host would send it.
//
// Run `npm ci` in tests/browser first (./setup.sh test does); the modules come from there.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const { launchChromium } = require('../tests/browser/chromium');
const { serveFolder } = require('../tests/browser/static_server');
const { pause } = require('../tests/browser/steps');

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}

const site = path.resolve(option('--site', path.join(__dirname, '..', 'build-web', 'site')));
const runs = Number(option('--runs', '7'));
const seconds = Number(option('--seconds', '20'));
const clockTicks = 100;  // USER_HZ on Linux

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// The processes below the browser's, with the CPU time each has used, in seconds.
function processTimes(root) {
  const children = new Map();
  const found = [];
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(fields[1]);
      const time = (Number(fields[11]) + Number(fields[12])) / clockTicks;
      const command = fs.readFileSync(`/proc/${entry}/cmdline`, 'utf8').split('\0').join(' ');
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push({ pid: Number(entry), time, command });
    } catch (error) {
      // a process that ended meanwhile
    }
  }
  const visit = (pid) => {
    for (const child of children.get(pid) || []) {
      found.push(child);
      visit(child.pid);
    }
  };
  visit(root);
  return found;
}

function renderAndGpuTime(root) {
  return processTimes(root)
    .filter((entry) => /--type=(renderer|gpu-process)/.test(entry.command))
    .reduce((sum, entry) => sum + entry.time, 0);
}

async function firstPicture(url) {
  const chromium = await launchChromium();
  try {
    const page = await chromium.browser.newPage();
    await page.goto(url);
    await page.waitForFunction(() => performance.getEntriesByName('vgasprite-first-picture').length > 0,
                               { polling: 10 });
    return await page.evaluate(() => performance.getEntriesByName('vgasprite-first-picture')[0].startTime);
  } finally {
    await chromium.close();
  }
}

async function idleCpu(url) {
  const chromium = await launchChromium();
  try {
    const page = await chromium.browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(url);
    await page.waitForFunction(() => performance.getEntriesByName('vgasprite-first-picture').length > 0,
                               { polling: 10 });
    await page.keyboard.press('Enter');  // the title picture closes on the editor screen
    await pause(3000);
    const root = chromium.browser.process().pid;
    const before = renderAndGpuTime(root);
    const start = process.hrtime.bigint();
    await pause(seconds * 1000);
    const elapsed = Number(process.hrtime.bigint() - start) / 1e9;
    return 100 * (renderAndGpuTime(root) - before) / elapsed;
  } finally {
    await chromium.close();
  }
}

function downloadSizes() {
  const rows = [];
  for (const name of fs.readdirSync(site).sort()) {
    const bytes = fs.readFileSync(path.join(site, name));
    rows.push({
      name,
      plain: bytes.length,
      gzip: zlib.gzipSync(bytes, { level: 9 }).length,
      brotli: zlib.brotliCompressSync(bytes, {
        params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 },
      }).length,
    });
  }
  return rows;
}

(async () => {
  const server = await serveFolder(site);
  try {
    const times = [];
    for (let run = 0; run < runs; ++run) times.push(await firstPicture(server.url));
    console.log(`first picture: median ${median(times).toFixed(0)} ms of ${runs} runs ` +
                `(${times.map((time) => time.toFixed(0)).join(', ')})`);
    console.log(`idle CPU on the editor screen, renderer and GPU process: ` +
                `${(await idleCpu(server.url)).toFixed(2)} % of one core over ${seconds} s`);
    const rows = downloadSizes();
    console.log('| file | bytes | gzip -9 | brotli |\n|---|---:|---:|---:|');
    for (const row of rows) console.log(`| ${row.name} | ${row.plain} | ${row.gzip} | ${row.brotli} |`);
    const total = (key) => rows.reduce((sum, row) => sum + row[key], 0);
    console.log(`| all | ${total('plain')} | ${total('gzip')} | ${total('brotli')} |`);
  } finally {
    await server.close();
  }
})();
