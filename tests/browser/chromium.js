// Starts Debian's chromium headless for the page's tests and measurements, driven by
// puppeteer-core over a pipe, with a fresh profile of its own that goes with it.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';

// Resolves to { browser, close }; close() ends chromium and removes its profile.
async function launchChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vgasprite-chromium-'));
  const args = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    `--user-data-dir=${profile}`,
  ];
  // Chromium's sandbox refuses to run as root; an ordinary user keeps it.
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath,
    ignoreDefaultArgs: true,
    args,
    pipe: true,
    headless: true,
  });
  const close = async () => {
    await browser.close().catch(() => {});
    // chromium may still be writing its profile as it ends.
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  };
  return { browser, close };
}

module.exports = { launchChromium, chromiumPath };
