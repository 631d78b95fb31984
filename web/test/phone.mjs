// Drives the web version in headless Chromium as a phone: a portrait viewport at a device
// pixel ratio of 3 with touch, and fingers put down through the browser's own touch input.
// The game's state comes from its dump (the same JSON as the script command `dump`), so
// objects are found by name and touched where the game draws them.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';

export const PHONE = { width: 360, height: 780, deviceScaleFactor: 3 };
const CANVAS = { width: 1080, height: 1920 };

export function chromiumPath() {
  if (process.env.FD_CHROMIUM) return process.env.FD_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {
      // try the next name
    }
  }
  throw new Error('no Chromium on PATH (install Debian\'s chromium, or set FD_CHROMIUM)');
}

export async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: ['--no-sandbox', '--autoplay-policy=user-gesture-required'],
  });
}

export class Phone {
  static async open(browser, url, context) {
    const ctx = context ?? await browser.newContext({
      viewport: { width: PHONE.width, height: PHONE.height },
      deviceScaleFactor: PHONE.deviceScaleFactor,
      hasTouch: true,
      isMobile: true,
      acceptDownloads: true,
    });
    const page = await ctx.newPage();
    const phone = new Phone(ctx, page);
    page.on('console', (m) => {
      if (m.type() === 'error') phone.errors.push(m.text());
    });
    page.on('pageerror', (e) => phone.errors.push(String(e)));
    await page.addInitScript(() => {
      // What a real tap must not cause: mouse events on the page.
      window.fdMouseEvents = 0;
      for (const type of ['mousedown', 'mouseup', 'click']) {
        window.addEventListener(type, () => { window.fdMouseEvents++; }, true);
      }
    });
    await page.goto(url);
    phone.cdp = await ctx.newCDPSession(page);
    await phone.started();
    return phone;
  }

  constructor(ctx, page) {
    this.ctx = ctx;
    this.page = page;
    this.errors = [];
  }

  async started() {
    await this.page.waitForFunction(() => window.Module && Module.fdFirstFrameMs !== undefined,
      null, { timeout: 20000 });
  }

  async reload() {
    await this.page.reload();
    await this.started();
  }

  async dump() {
    return JSON.parse(await this.page.evaluate(() => Module.ccall('fd_dump', 'string', [], [])));
  }

  // The shown object of that name (or path ending), or undefined.
  static find(state, name) {
    return state.objects.find((o) => o.shown && (o.path === name || o.path.endsWith('/' + name)));
  }

  async waitFor(test, what, seconds = 10) {
    const end = Date.now() + seconds * 1000;
    let state;
    while (Date.now() < end) {
      state = await this.dump();
      const result = test(state);
      if (result) return result;
      await this.page.waitForTimeout(50);
    }
    throw new Error(`waited ${seconds} s for ${what}; screen ${state && state.screen}`);
  }

  async shown(name, seconds) {
    return this.waitFor((s) => Phone.find(s, name), `${name} shown`, seconds);
  }

  async screen(name, seconds) {
    return this.waitFor((s) => s.screen === name && s, `screen ${name}`, seconds);
  }

  // Page coordinates (CSS pixels) of a canvas position (y up), as the game fits its portrait
  // canvas into the view.
  async toPage([x, y]) {
    const view = await this.page.evaluate(() => [innerWidth, innerHeight]);
    const scale = Math.min(view[0] / CANVAS.width, view[1] / CANVAS.height);
    const ox = (view[0] - CANVAS.width * scale) / 2;
    const oy = (view[1] - CANVAS.height * scale) / 2;
    return { x: ox + x * scale, y: oy + (CANVAS.height - y) * scale };
  }

  async where(name) {
    const o = await this.shown(name);
    return this.toPage(o.position);
  }

  // Fingers through the browser's touch input: `points` are {id, x, y} in page coordinates.
  async touch(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }

  async tap(name) {
    const at = await this.where(name);
    await this.touch('touchStart', [{ id: 1, ...at }]);
    await this.page.waitForTimeout(60);
    await this.touch('touchEnd', []);
    await this.page.waitForTimeout(60);
  }

  // One finger from the object's centre by (dx, dy) page pixels over `ms`.
  async swipe(name, dx, dy, ms = 300) {
    const at = await this.where(name);
    const steps = 10;
    await this.touch('touchStart', [{ id: 1, ...at }]);
    for (let i = 1; i <= steps; i++) {
      await this.page.waitForTimeout(ms / steps);
      await this.touch('touchMove', [{ id: 1, x: at.x + (dx * i) / steps, y: at.y + (dy * i) / steps }]);
    }
    await this.touch('touchEnd', []);
  }

  async savesCopied() {
    return this.page.evaluate(() => Module.fdSavesCopied);
  }

  async waitForSavesCopied(moreThan) {
    await this.page.waitForFunction((n) => Module.fdSavesCopied > n, moreThan, { timeout: 10000 });
  }
}
