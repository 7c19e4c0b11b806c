// What vgasprite writes, read by the programs people load it with: the sheet and its data
// in each form by PixiJS's Spritesheet, Phaser's atlas loader and melonJS's TextureAtlas
// in headless chromium, and the Aseprite file by ase-parser, an independent reader.
//
//   node engines.test.mjs PATH/TO/vgasprite
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";

import { serve } from "./server.mjs";
import { eightBits, paletteEntry, pixel, sizes, z4Of } from "./z4.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const binary = path.resolve(process.argv[2] || process.env.VGASPRITE || "vgasprite");
const modules = path.join(here, "node_modules");
if (!fs.existsSync(path.join(modules, ".package-lock.json"))) {
  console.error(`engines: no ${modules}; run npm ci in ${here} (./setup.sh test does)`);
  process.exit(1);
}
const { default: Aseprite } = await import("ase-parser");
const { launchChromium } = createRequire(import.meta.url)("../browser/chromium.js");

// 16x16, 32x32, 16x24, 16x16, 16x32 in cells of 32 x 32, three a row, at scale 2.
const sizeIndices = [1, 9, 4, 1, 7];
const scale = 2;
const columns = 3;
const wait = 3; // 2 (3 + 1) + 1 = 9 display frames of 1/70 s an object
const tags = [
  ["walk:1-3", "walk", [1, 2, 3], "forward"],
  ["back:0-2:reverse", "back", [2, 1, 0], "reverse"],
  ["bob:2-4:pingpong", "bob", [2, 3, 4, 3], "pingpong"],
  ['say "hi"\\now:0-1', 'say "hi"\\now', [0, 1], "forward"],
];
const forms = ["array", "hash", "aseprite"];

// The frame of object k in the sheet, in sheet pixels.
function expectedFrame(k) {
  const [width, height] = sizes[sizeIndices[k] - 1];
  const cell = 32 * scale;
  return {
    x: (k % columns) * cell,
    y: Math.floor(k / columns) * cell,
    w: width * scale,
    h: height * scale,
  };
}
const expectedFrames = Object.fromEntries(sizeIndices.map((_, k) => [String(k), expectedFrame(k)]));
const sheetSize = { w: columns * 32 * scale, h: 2 * 32 * scale };
// Each object ends at the millisecond nearest its exact end.
const durations = sizeIndices.map(
  (_, k) => Math.round(((k + 1) * 9 * 1000) / 70) - Math.round((k * 9 * 1000) / 70),
);

let work;
let browser;
let server;
let page;

function vgasprite(...words) {
  execFileSync(binary, words, { cwd: work, stdio: ["ignore", "inherit", "inherit"] });
}

before(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), "vgasprite-engines-"));
  fs.writeFileSync(path.join(work, "t.Z4"), z4Of(sizeIndices));
  const tagWords = tags.flatMap(([word]) => ["--tag", word]);
  for (const form of forms) {
    vgasprite("export", "t.Z4", `sheet-${form}.png`, "--scale", String(scale), "--columns",
      String(columns), "--data", `sheet-${form}.json`, "--format", form, "--wait", String(wait),
      ...tagWords);
  }
  vgasprite("export", "t.Z4", "t.aseprite", "--wait", String(wait), ...tagWords);
  fs.writeFileSync(path.join(work, "blank.html"), "<!doctype html><html><body></body></html>");
  server = await serve(
    {
      "/blank.html": path.join(work, "blank.html"),
      "/engines/pixi.mjs": path.join(modules, "pixi.js/dist/pixi.mjs"),
      "/engines/phaser.js": path.join(modules, "phaser/dist/phaser.js"),
      "/engines/melonjs.js": path.join(modules, "melonjs/build/index.js"),
    },
    { "/files/": work },
  );
  browser = await launchChromium();
  page = await browser.browser.newPage();
  page.on("pageerror", (error) => console.error("page error:", error.message));
  await page.goto(`${server.origin}/blank.html`);
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

function tagFrames(name) {
  return tags.find((tag) => tag[1] === name)[2].map(String);
}

describe("PixiJS Spritesheet", () => {
  for (const form of forms) {
    test(`the ${form} form: every frame and the tags as animations`, async () => {
      const result = await page.evaluate(async (form) => {
        const PIXI = await import("/engines/pixi.mjs");
        const data = await (await fetch(`/files/sheet-${form}.json`)).json();
        const texture = await PIXI.Assets.load(`/files/sheet-${form}.png`);
        const sheet = new PIXI.Spritesheet(texture, data);
        await sheet.parse();
        const frames = {};
        const names = new Map();
        for (const [name, t] of Object.entries(sheet.textures)) {
          frames[name] = { x: t.frame.x, y: t.frame.y, w: t.frame.width, h: t.frame.height };
          names.set(t, name);
        }
        const animations = {};
        for (const [name, list] of Object.entries(sheet.animations)) {
          animations[name] = list.map((t) => names.get(t));
        }
        return { frames, animations, size: { w: texture.width, h: texture.height } };
      }, form);
      assert.deepEqual(result.frames, expectedFrames);
      assert.deepEqual(result.size, sheetSize);
      for (const [, name] of tags) assert.deepEqual(result.animations[name], tagFrames(name), name);
    });
  }
});

describe("Phaser atlas", () => {
  for (const form of forms) {
    test(`the ${form} form: every frame and the tags as animations`, async () => {
      const result = await page.evaluate(async (form) => {
        if (!window.Phaser) {
          await new Promise((resolve, reject) => {
            const script = document.createElement("script");
            script.src = "/engines/phaser.js";
            script.onload = resolve;
            script.onerror = reject;
            document.head.append(script);
          });
        }
        return await new Promise((resolve, reject) => {
          const game = new Phaser.Game({
            type: Phaser.CANVAS,
            width: 32,
            height: 32,
            banner: false,
            audio: { noAudio: true },
            scene: {
              preload() {
                this.load.on("loaderror", (file) => reject(new Error(`cannot load ${file.src}`)));
                this.load.atlas("sheet", `/files/sheet-${form}.png`, `/files/sheet-${form}.json`);
                this.load.aseprite("tags", `/files/sheet-${form}.png`, `/files/sheet-${form}.json`);
              },
              create() {
                const texture = this.textures.get("sheet");
                const frames = {};
                for (const name of texture.getFrameNames()) {
                  const f = texture.get(name);
                  frames[name] = { x: f.cutX, y: f.cutY, w: f.cutWidth, h: f.cutHeight };
                }
                const animations = {};
                for (const animation of this.anims.createFromAseprite("tags")) {
                  animations[animation.key] = {
                    frames: animation.frames.map((f) => f.textureFrame),
                    durations: animation.frames.map((f) => f.duration),
                    yoyo: animation.yoyo,
                  };
                }
                const source = texture.source[0];
                resolve({ frames, animations, size: { w: source.width, h: source.height } });
                game.destroy(true);
              },
            },
          });
        });
      }, form);
      assert.deepEqual(result.frames, expectedFrames);
      assert.deepEqual(result.size, sheetSize);
      for (const [, name, frames, direction] of tags) {
        const animation = result.animations[name];
        assert.ok(animation, name);
        // Phaser plays a pingpong tag forwards with yoyo.
        const played = direction === "pingpong" ? frames.slice(0, frames.length - 1) : frames;
        assert.deepEqual(animation.frames, played.map(String), name);
        assert.deepEqual(animation.durations, played.map((k) => durations[k]), name);
        assert.equal(animation.yoyo, direction === "pingpong", name);
      }
    });
  }
});

describe("melonJS TextureAtlas", () => {
  // melonJS's TexturePacker parser walks the frames as a list, the form TexturePacker
  // writes for it, so the hash form is not one melonJS takes.
  for (const form of ["array", "aseprite"]) {
    test(`the ${form} form: every frame${form === "aseprite" ? " and the tags" : ""}`, async () => {
      const result = await page.evaluate(async (form, names) => {
        const me = await import("/engines/melonjs.js");
        const data = await (await fetch(`/files/sheet-${form}.json`)).json();
        const image = new Image();
        image.src = `/files/sheet-${form}.png`;
        await image.decode();
        const atlas = new me.TextureAtlas(data, image, false);
        const frames = {};
        for (const name of names) {
          const region = atlas.getRegion(name);
          if (region) {
            frames[name] = { x: region.offset.x, y: region.offset.y, w: region.width, h: region.height };
          }
        }
        const animations = {};
        for (const animation of Object.values(atlas.getAtlas().anims || {})) {
          animations[animation.name] = {
            frames: animation.index.map((i) => String(i.name)),
            delays: animation.index.map((i) => i.delay),
            direction: animation.direction,
          };
        }
        return { frames, animations, format: atlas.format };
      }, form, Object.keys(expectedFrames));
      assert.equal(result.format, form === "aseprite" ? "aseprite" : "texturepacker");
      assert.deepEqual(result.frames, expectedFrames);
      if (form !== "aseprite") return;
      for (const [, name, range, direction] of tags) {
        const animation = result.animations[name];
        assert.ok(animation, name);
        // melonJS takes the range from..to and the direction as they stand.
        const from = Math.min(...range);
        const to = Math.max(...range);
        const frames = [];
        for (let k = from; k <= to; k++) frames.push(k);
        assert.deepEqual(animation.frames, frames.map(String), name);
        assert.deepEqual(animation.delays, frames.map((k) => durations[k]), name);
        assert.equal(animation.direction, direction, name);
      }
    });
  }
});

describe("ase-parser", () => {
  test("frames, palette, durations and tags of the Aseprite file", () => {
    const file = new Aseprite(fs.readFileSync(path.join(work, "t.aseprite")), "t.aseprite");
    file.parse();
    assert.equal(file.numFrames, sizeIndices.length);
    assert.equal(file.width, 32);
    assert.equal(file.height, 32);
    assert.equal(file.colorDepth, 8);
    assert.equal(file.palette.index, 0); // the transparent index
    assert.equal(file.palette.colors.length, 256);
    file.palette.colors.forEach((colour, k) => {
      const [red, green, blue] = paletteEntry(k).map(eightBits);
      assert.deepEqual([colour.red, colour.green, colour.blue, colour.alpha],
        [red, green, blue, 255], `entry ${k}`);
    });
    assert.deepEqual(file.frames.map((f) => f.frameDuration), durations);
    file.frames.forEach((frame, k) => {
      assert.equal(frame.cels.length, 1);
      const cel = frame.cels[0];
      assert.equal(cel.w, 32);
      assert.equal(cel.h, 32);
      const [width, height] = sizes[sizeIndices[k] - 1];
      for (let y = 0; y < 32; y++) {
        for (let x = 0; x < 32; x++) {
          const inside = x < width && y < height;
          assert.equal(cel.rawCelData[y * 32 + x], inside ? pixel(k, x, y) : 0, `${k}: ${x}, ${y}`);
        }
      }
    });
    const directions = { forward: "Forward", reverse: "Reverse", pingpong: "Ping-pong" };
    assert.deepEqual(
      file.tags.map((t) => [t.name, t.from, t.to, t.animDirection]),
      tags.map(([, name, frames, direction]) => [name, Math.min(...frames), Math.max(...frames),
        directions[direction]]),
    );
  });
});
