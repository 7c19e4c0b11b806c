// Steps of a user, played both ways: on the page in chromium, as keys and clicks on the
// canvas, and as a script of the headless host, so that the two screens can be compared.
//
//   { key: 'Enter' }            one key (a browser key name: 'F1', 'Space', 'KeyN', ...)
//   { type: 'hero' }            small letters and digits, one key each
//   { click: [x, y] }           the left button at a pixel of the 320 x 200 screen
//   { rightClick: [x, y] }
//   { drag: [[x, y], ...] }     the left button held along the pixels
//   { move: [x, y] }
//   { wait: milliseconds }      time passes (frames for the headless host)
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

// The browser's key names as the headless script names the keys.
const scriptKeys = {
  Enter: 'Enter', Escape: 'Esc', Space: 'Space', Backspace: 'Backspace', Tab: 'Tab',
  ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down',
  Home: 'Home', End: 'End', Insert: 'Insert', Delete: 'Delete',
};

function scriptKey(name) {
  if (scriptKeys[name]) return scriptKeys[name];
  if (/^F\d+$/.test(name)) return name;
  if (/^Key[A-Z]$/.test(name)) return name.slice(3).toLowerCase();
  if (/^Digit\d$/.test(name)) return name.slice(5);
  throw new Error(`no script name for the key ${name}`);
}

function frames(milliseconds) {
  return Math.max(1, Math.round(milliseconds * 70 / 1000));
}

function scriptLines(steps) {
  const lines = [];
  for (const step of steps) {
    if (step.key) lines.push(`key ${scriptKey(step.key)}`, 'frames 10');
    if (step.type) lines.push(`type ${step.type}`, 'frames 10');
    if (step.click) lines.push(`click left ${step.click[0]} ${step.click[1]}`, 'frames 10');
    if (step.rightClick) lines.push(`click right ${step.rightClick[0]} ${step.rightClick[1]}`, 'frames 10');
    if (step.move) lines.push(`move ${step.move[0]} ${step.move[1]}`, 'frames 3');
    if (step.drag) {
      const [first, ...rest] = step.drag;
      lines.push(`move ${first[0]} ${first[1]}`, 'frames 2', 'press left', 'frames 3');
      for (const point of rest) lines.push(`move ${point[0]} ${point[1]}`, 'frames 3');
      lines.push('release', 'frames 10');
    }
    if (step.wait) lines.push(`frames ${frames(step.wait)}`);
  }
  return lines;
}

// Runs the headless host in a folder of its own holding the files given (name: bytes);
// returns the screen after the steps and two seconds more, or the frames given (video
// memory, DAC), and the files it left.
function headlessRun(binary, steps, files = {}, settleFrames = 140) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vgasprite-headless-'));
  try {
    for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(folder, name), bytes);
    const dump = path.join(folder, '..', path.basename(folder) + '.dump');
    const script = path.join(folder, '..', path.basename(folder) + '.script');
    const lines = scriptLines(steps);
    lines.push(`frames ${settleFrames}`, `dump ${dump}`);
    fs.writeFileSync(script, lines.join('\n') + '\n');
    execFileSync(binary, ['--headless', '--script', script], { cwd: folder, stdio: 'pipe' });
    const bytes = fs.readFileSync(dump);
    fs.rmSync(dump);
    fs.rmSync(script);
    const left = {};
    for (const name of fs.readdirSync(folder)) left[name] = fs.readFileSync(path.join(folder, name));
    return { memory: bytes.subarray(0, 64000), dac: bytes.subarray(64000, 64768), files: left };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// --- On the page ------------------------------------------------------------------------

const pause = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// The page position of the middle of a pixel of the canvas.
async function pagePoint(page, [x, y]) {
  const box = await page.$eval('#screen', (canvas) => {
    const rect = canvas.getBoundingClientRect();
    return { left: rect.left, top: rect.top, width: rect.width, height: rect.height };
  });
  return { x: box.left + (x + 0.5) * box.width / 320, y: box.top + (y + 0.5) * box.height / 200 };
}

async function moveTo(page, pixel) {
  const point = await pagePoint(page, pixel);
  await page.mouse.move(point.x, point.y);
}

async function playOnPage(page, steps) {
  for (const step of steps) {
    if (step.key) {
      await page.keyboard.press(step.key);
      await pause(150);
    }
    if (step.type) {
      for (const character of step.type) {
        await page.keyboard.press(/\d/.test(character) ? `Digit${character}` : `Key${character.toUpperCase()}`);
        await pause(60);
      }
      await pause(150);
    }
    if (step.click || step.rightClick) {
      const button = step.click ? 'left' : 'right';
      await moveTo(page, step.click || step.rightClick);
      await pause(50);
      await page.mouse.down({ button });
      await pause(50);
      await page.mouse.up({ button });
      await pause(150);
    }
    if (step.move) {
      await moveTo(page, step.move);
      await pause(50);
    }
    if (step.drag) {
      const [first, ...rest] = step.drag;
      await moveTo(page, first);
      await pause(30);
      await page.mouse.down();
      await pause(50);
      for (const point of rest) {
        await moveTo(page, point);
        await pause(50);
      }
      await page.mouse.up();
      await pause(150);
    }
    if (step.wait) await pause(step.wait);
  }
}

// The canvas's pixels as RGBA bytes.
async function canvasPixels(page) {
  const text = await page.$eval('#screen', (canvas) => {
    const data = canvas.getContext('2d').getImageData(0, 0, 320, 200).data;
    let binary = '';
    for (let i = 0; i < data.length; i += 8192) {
      binary += String.fromCharCode.apply(null, data.subarray(i, i + 8192));
    }
    return btoa(binary);
  });
  return Buffer.from(text, 'base64');
}

// 6-bit DAC values widened to 8 bits as the PNG export widens them.
function widen(value) {
  return ((value << 2) | (value >> 4)) & 255;
}

// The pixels where the canvas differs from the headless screen, leaving out those of the
// shimmering mark's colour (its level depends on the moment), a box around the pointer,
// which video memory does not hold, and the rectangles [x, y, width, height] skipped.
function differences(canvas, headless, pointer, skipped = []) {
  const found = [];
  const inside = (x, y, [left, top, width, height]) =>
    x >= left && x < left + width && y >= top && y < top + height;
  for (let y = 0; y < 200; ++y) {
    for (let x = 0; x < 320; ++x) {
      if (pointer && inside(x, y, [pointer[0] - 16, pointer[1] - 16, 33, 33])) continue;
      if (skipped.some((box) => inside(x, y, box))) continue;
      const index = headless.memory[y * 320 + x];
      if (index === 170) continue;
      const at = (y * 320 + x) * 4;
      const rgb = [0, 1, 2].map((k) => widen(headless.dac[index * 3 + k]));
      if (canvas[at] !== rgb[0] || canvas[at + 1] !== rgb[1] || canvas[at + 2] !== rgb[2]) {
        found.push({ x, y, canvas: [canvas[at], canvas[at + 1], canvas[at + 2]], headless: rgb });
      }
    }
  }
  return found;
}

// Waits until the canvas shows the headless screen (messages come and go on their own
// time); returns the differences that remained at the end, none when it matched.
async function waitForScreen(page, headless, pointer, skipped = [], timeout = 4000) {
  const end = Date.now() + timeout;
  let found;
  do {
    found = differences(await canvasPixels(page), headless, pointer, skipped);
    if (found.length === 0) return found;
    await pause(50);
  } while (Date.now() < end);
  return found;
}

// The last pixel the steps left the pointer on.
function lastPointer(steps) {
  let pointer = null;
  for (const step of steps) {
    pointer = step.click || step.rightClick || step.move || (step.drag && step.drag[step.drag.length - 1]) || pointer;
  }
  return pointer;
}

module.exports = {
  headlessRun, playOnPage, canvasPixels, differences, waitForScreen, lastPointer, pause, moveTo,
};
