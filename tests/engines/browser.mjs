// Debian's chromium, headless, through puppeteer-core: a fresh profile each run, nothing
// fetched from outside, and the sandbox left on unless we run as root.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

export const chromium = process.env.CHROMIUM || "/usr/bin/chromium";

export async function launchBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "vgasprite-chromium-"));
  const args = [
    "--headless",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    `--user-data-dir=${profile}`,
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
  return {
    browser,
    async close() {
      await browser.close();
      // chromium may still be writing its profile as it ends.
      fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
    },
  };
}
