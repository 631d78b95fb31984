// Drives the web version in headless Chromium as a phone: a portrait viewport at a device
// pixel ratio of 3 with touch, and fingers put down through the browser's own touch input.
// The game's state comes from its dump (the same JSON as the script command `dump`), so
// objects are found by name and touched where the game draws them. The page is read through
// the browser's debugging protocol without a user gesture, so only the fingers activate it.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';

export const PHONE = { width: 360, height: 780, deviceScaleFactor: 3 };
const CANVAS = { width: 1080, height: 1920 };
export const PHONE_CONTEXT = {
  viewport: { width: PHONE.width, height: PHONE.height },
  deviceScaleFactor: PHONE.deviceScaleFactor,
  hasTouch: true,
  isMobile: true,
  acceptDownloads: true,
};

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

// Sound as a phone's browser allows it: an audio context runs only after the player's own
// activation of the page (a desktop Chromium lets Web Audio start at once).
export async function launch(options = {}) {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: ['--no-sandbox', '--autoplay-policy=document-user-activation-required',
      '--disable-blink-features=AutoplayIgnoresWebAudio'],
    ...options,
  });
}

// A browser with a profile kept in `dir`, as a phone's: its one context.
export async function launchPersistent(dir) {
  return chromium.launchPersistentContext(dir, {
    executablePath: chromiumPath(),
    args: ['--no-sandbox'],
    ...PHONE_CONTEXT,
  });
}

// What the page's sound puts out: every block of samples the game's audio hands to the browser
// is looked at after the game has filled it (window.fdAudio: blocks and the largest sample since
// the last reset).
function meterAudio() {
  window.fdAudio = { blocks: 0, peak: 0 };
  const make = AudioContext.prototype.createScriptProcessor;
  const setter = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess').set;
  AudioContext.prototype.createScriptProcessor = function (...args) {
    const node = make.apply(this, args);
    Object.defineProperty(node, 'onaudioprocess', {
      set(handler) {
        setter.call(node, (e) => {
          handler(e);
          const meter = window.fdAudio;
          meter.blocks++;
          for (let c = 0; c < e.outputBuffer.numberOfChannels; c++) {
            for (const v of e.outputBuffer.getChannelData(c)) meter.peak = Math.max(meter.peak, Math.abs(v));
          }
        });
      },
    });
    return node;
  };
}

export class Phone {
  // The page is only read through `quiet`: until a finger touches it, it has had no activation
  // by the player, as on a phone.
  static async open(browser, url, context) {
    const ctx = context ?? await browser.newContext(PHONE_CONTEXT);
    const page = await ctx.newPage();
    const phone = new Phone(ctx, page);
    page.on('console', (m) => {
      if (m.type() === 'error') phone.errors.push(m.text());
    });
    page.on('pageerror', (e) => phone.errors.push(String(e)));
    await page.addInitScript(meterAudio);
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
    const end = Date.now() + 20000;
    while (await this.quiet('window.Module && Module.fdFirstFrameMs') === undefined) {
      if (Date.now() > end) throw new Error('the game did not start');
      await this.page.waitForTimeout(50);
    }
  }

  // The value of a page expression, read without it counting as the player's activation (as
  // Playwright's own evaluation does).
  async quiet(expression) {
    const { result, exceptionDetails } = await this.cdp.send('Runtime.evaluate',
      { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
    return result.value;
  }

  // The state of the game's audio context ('none' before the game has one).
  async audioState() {
    return this.quiet('(Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : "none"');
  }

  // The largest sample the game's sound put out over the next `ms` (while `action` runs, if
  // given), and in how many blocks.
  async audioOver(ms, action) {
    await this.quiet('window.fdAudio.peak = 0, window.fdAudio.blocks = 0');
    const end = Date.now() + ms;
    if (action) await action();
    await this.page.waitForTimeout(Math.max(0, end - Date.now()));
    return this.quiet('({ ...window.fdAudio })');
  }

  async reload() {
    await this.page.reload();
    await this.started();
  }

  async dump() {
    return JSON.parse(await this.quiet("Module.ccall('fd_dump', 'string', [], [])"));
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

  // From the main menu through the card collection and the story's opening into its first
  // fight, until the fight screen is up.
  async openStoryFight() {
    await this.tap('StoryModeButton');
    await this.screen('CharacterPool');
    await this.tap('OnSelect');
    await this.screen('StoryModeOpeningScreen');
    await this.tap('OnContinue');
    await this.screen('FightScreen', 20);
  }

  // Page coordinates (CSS pixels) of a canvas position (y up), as the game fits its portrait
  // canvas into the view.
  async toPage([x, y]) {
    const view = await this.quiet('[innerWidth, innerHeight]');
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
    return this.quiet('Module.fdSavesCopied');
  }

  async waitForSavesCopied(moreThan) {
    const end = Date.now() + 10000;
    while (await this.savesCopied() <= moreThan) {
      if (Date.now() > end) throw new Error(`the saves were not copied out (${moreThan} copies)`);
      await this.page.waitForTimeout(50);
    }
  }
}
