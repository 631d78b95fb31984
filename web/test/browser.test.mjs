// The web version in headless Chromium at a phone's size, played by touch.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';

import { launch, launchPersistent, Phone, PHONE, PHONE_CONTEXT } from './phone.mjs';
import { startServer } from './serve.mjs';

const site = resolve(process.env.FD_SITE ?? 'build/web/site');
let server;
let browser;
let url;

before(async () => {
  server = await startServer(site);
  url = `http://localhost:${server.address().port}/`;
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
});

// Play, then the first day's reward, as a first start offers them.
async function collectDailyReward(phone) {
  await phone.shown('PlayButton');
  await phone.tap('PlayButton');
  await phone.shown('day1');
  await phone.tap('day1');
  await phone.waitFor((s) => !Phone.find(s, 'DailyRewards') && s, 'the reward panel closed');
}


// From the main menu through the card collection to the first story fight, until it starts.
async function startStoryFight(phone) {
  await phone.openStoryFight();
  await phone.waitFor((s) => Phone.find(s, 'roundBanner')?.text === 'Fight!', 'the round', 10);
  await phone.page.waitForTimeout(1200);
}

// The options screen's export: the files downloaded, saved into `dir`.
async function exportSaves(phone, dir) {
  await phone.tap('OptionButton');
  await phone.screen('OptionsScreen');
  const downloads = [];
  phone.page.on('download', (d) => downloads.push(d));
  await phone.tap('OnExportSaves');
  await phone.waitFor(() => downloads.length === 2, 'two downloads', 5);
  const paths = {};
  for (const d of downloads) {
    paths[d.suggestedFilename()] = join(dir, d.suggestedFilename());
    await d.saveAs(paths[d.suggestedFilename()]);
  }
  return paths;
}

// What the story fight's phone exported: a wallet with the victory's gold.
let exported;

// Taps the object until the label `value` reads `text` (at most 20 taps).
async function stepTo(phone, button, value, text) {
  for (let i = 0; i < 20; i++) {
    if (Phone.find(await phone.dump(), value)?.text === text) return;
    await phone.tap(button);
  }
  throw new Error(`${value} did not reach ${text}`);
}

// The width and height a PNG file says it has.
function pngSize(bytes) {
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

const xOf = (state, name) => Phone.find(state, name).position[0];
const lifeOf = (state, name) => Phone.find(state, name).value;

describe('the game in a phone browser', () => {
  test('starts full-view and sharp at the device pixel ratio', async () => {
    const phone = await Phone.open(browser, url);
    const canvas = await phone.quiet(`(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height };
    })()`);
    assert.deepEqual(canvas, {
      width: PHONE.width * PHONE.deviceScaleFactor,
      height: PHONE.height * PHONE.deviceScaleFactor,
      cssWidth: PHONE.width,
      cssHeight: PHONE.height,
    });
    // The game's frame covers every pixel of it, to the far corner.
    const corner = await phone.quiet(`(() => {
      const c = document.getElementById('canvas');
      return Array.from(c.getContext('2d').getImageData(c.width - 1, c.height - 1, 1, 1).data);
    })()`);
    assert.equal(corner[3], 255, `the far corner is drawn (${corner})`);
    assert.deepEqual(phone.errors, []);
    await phone.ctx.close();
  });

  test('the canvas gets only the rows a frame changed, and nothing while the screen stands still', async () => {
    const phone = await Phone.open(browser, url);
    await collectDailyReward(phone);
    await phone.tap('OptionButton');
    await phone.screen('OptionsScreen');
    await stepTo(phone, 'OnMusicUp', 'musicValue', '100%');
    await phone.page.waitForTimeout(800);
    const put = () => phone.quiet('({ frames: Module.fdPut.frames, rows: Module.fdPut.rows })');
    const frames = (n) => phone.quiet(`new Promise((done) => {
      let left = ${n};
      const next = () => (--left === 0 ? done(true) : requestAnimationFrame(next));
      requestAnimationFrame(next);
    })`);
    // The canvas's rows around the value, as one string of bytes.
    const { y } = await phone.where('musicValue');
    const rowsAt = (top, bottom) => phone.quiet(`(() => {
      const c = document.getElementById('canvas');
      return Array.from(c.getContext('2d').getImageData(0, ${top}, c.width, ${bottom - top}).data).join();
    })()`);
    const top = Math.round(y * PHONE.deviceScaleFactor) - 30;
    const bottom = top + 60;
    // A screen standing still: the frames go by and nothing is put.
    const still = await put();
    const shownBefore = await rowsAt(top, bottom);
    await frames(30);
    assert.deepEqual(await put(), still, 'a still screen puts nothing');
    // A changed value: its rows go onto the canvas, not the whole frame each time.
    await phone.tap('OnMusicDown');
    await phone.waitFor((s) => Phone.find(s, 'musicValue').text !== '100%', 'the value changed');
    await phone.page.waitForTimeout(800);
    const changed = await put();
    const height = await phone.quiet('Module.canvas.height');
    assert.ok(changed.frames > still.frames, 'the change was put');
    assert.ok(changed.rows - still.rows < ((changed.frames - still.frames) * height) / 2,
      `only the changed rows: ${changed.rows - still.rows} rows in ${changed.frames - still.frames} frames`);
    assert.notEqual(await rowsAt(top, bottom), shownBefore, 'the new value shows');
    // And the canvas holds the game's frame, every byte of it.
    const differing = await phone.quiet(`(() => {
      const c = Module.canvas;
      const shown = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      const frame = Module.fdPut.image.data;
      let n = 0;
      for (let i = 0; i < shown.length; i++) if (shown[i] !== frame[i]) n++;
      return n;
    })()`);
    assert.equal(differing, 0, 'the canvas shows the frame');
    assert.deepEqual(phone.errors, []);
    await phone.ctx.close();
  });

  test('a swipe through the card collection pages the fighters', async () => {
    const phone = await Phone.open(browser, url);
    await collectDailyReward(phone);
    await phone.tap('StoryModeButton');
    await phone.screen('CharacterPool');
    const name = async () => Phone.find(await phone.dump(), 'characterName').text;
    await phone.page.waitForTimeout(500);
    assert.equal(await name(), 'Zahak');
    await phone.swipe('SwipeCards', -100, 0);
    await phone.waitFor((s) => Phone.find(s, 'characterName').text === 'Raina', 'Raina shown');
    await phone.swipe('SwipeCards', -100, 0);
    await phone.waitFor((s) => Phone.find(s, 'characterName').text === 'Flins', 'Flins shown');
    await phone.swipe('SwipeCards', 100, 0);
    await phone.waitFor((s) => Phone.find(s, 'characterName').text === 'Raina', 'Raina again');
    assert.equal(await phone.quiet('window.fdMouseEvents'), 0);
    await phone.ctx.close();
  });

  test('two fingers at once: one holds the step forward while the other attacks', async () => {
    const phone = await Phone.open(browser, url);
    await collectDailyReward(phone);
    await startStoryFight(phone);
    const before = await phone.dump();
    const forward = await phone.where('OnStepForward');
    const attack = await phone.where('OnAttack');
    await phone.touch('touchStart', [{ id: 1, ...forward }]);
    await phone.page.waitForTimeout(700);
    const walked = await phone.dump();
    assert.ok(xOf(walked, 'player1Figure') > xOf(before, 'player1Figure'), 'the held step walks');
    // A blow that lands takes life or, blocked, still pushes the other fighter back.
    let landed = false;
    let during;
    for (let i = 0; i < 20 && !landed; i++) {
      await phone.touch('touchStart', [{ id: 1, ...forward }, { id: 2, ...attack }]);
      await phone.page.waitForTimeout(80);
      await phone.touch('touchMove', [{ id: 1, ...forward }]);
      await phone.page.waitForTimeout(170);
      during = await phone.dump();
      landed = lifeOf(during, 'player2Life') < 1 ||
        xOf(during, 'player2Figure') > xOf(walked, 'player2Figure') + 1;
    }
    await phone.touch('touchEnd', []);
    assert.ok(landed, 'the attacks landed');
    assert.ok(xOf(during, 'player1Figure') > xOf(before, 'player1Figure'), 'still forward');
    assert.equal(await phone.quiet('window.fdMouseEvents'), 0);
    await phone.ctx.close();
  });

  test('a story fight won by taps, its rewards kept over a reload and an offline start', async () => {
    const phone = await Phone.open(browser, url);
    await collectDailyReward(phone);
    await startStoryFight(phone);
    for (let i = 0; i < 400; i++) {
      const state = await phone.dump();
      if (Phone.find(state, 'KOBanner') || state.screen !== 'FightScreen') break;
      await phone.tap('OnAttack');
    }
    await phone.screen('DefaultVictoryScreen', 10);
    const copied = await phone.savesCopied();
    await phone.waitFor((s) => s.gold === 1000, 'the victory paid', 5);
    await phone.waitForSavesCopied(copied);
    await phone.page.waitForTimeout(300);

    const kept = async () => {
      const state = await phone.dump();
      assert.equal(state.gold, 1000);
      assert.equal(state.energy, 3);
      await phone.tap('PlayButton');
      await phone.tap('StoryModeButton');
      await phone.screen('CharacterPool');
      await phone.waitFor((s) => Phone.find(s, 'characterCurrentXP')?.text === '100/200',
        'the fighter\'s experience', 5);
    };
    await phone.reload();
    await phone.shown('PlayButton');
    await kept();

    // The service worker has kept the page: with the network gone it still starts.
    await phone.quiet('navigator.serviceWorker.ready.then(() => true)');
    await phone.ctx.setOffline(true);
    await phone.reload();
    await phone.shown('PlayButton');
    await kept();
    assert.deepEqual(phone.errors, []);
    await phone.ctx.setOffline(false);
    await phone.tap('GoToMainMenu');
    await phone.screen('MainMenuScreen');
    exported = await exportSaves(phone, mkdtempSync(join(tmpdir(), 'fightdeck-saves-')));
    await phone.ctx.close();
  });

  test('Exit closes the page, or where the browser refuses, starts again at the opening', async () => {
    const ctx = await browser.newContext(PHONE_CONTEXT);
    // A tab the browser will not let the page close.
    await ctx.addInitScript(() => { window.close = () => { window.fdCloseAsked = true; }; });
    const phone = await Phone.open(browser, url, ctx);
    const copied = await phone.savesCopied();
    await collectDailyReward(phone);
    await phone.waitForSavesCopied(copied);
    const reloaded = phone.page.waitForEvent('load', { timeout: 10000 });
    await phone.tap('ExitButton');
    await reloaded;
    await phone.started();
    await phone.shown('PlayButton');
    assert.equal((await phone.dump()).energy, 3, 'the reward kept');
    assert.deepEqual(phone.errors, []);
    await ctx.close();
  });

  test('a finger tap on Play and the daily reward pays it exactly once', async () => {
    const phone = await Phone.open(browser, url);
    const copied = await phone.savesCopied();
    await collectDailyReward(phone);
    await phone.waitForSavesCopied(copied);
    await phone.page.waitForTimeout(500);
    const state = await phone.dump();
    assert.equal(state.energy, 3);
    assert.equal(await phone.quiet('window.fdMouseEvents'), 0);
    await phone.ctx.close();
  });
  test('sound starts with the first touch and follows the options\' volumes', async () => {
    const phone = await Phone.open(browser, url);
    await phone.page.waitForTimeout(500);
    // No sound before a touch: the game opens its sound at the first one.
    assert.notEqual(await phone.audioState(), 'running');
    assert.equal((await phone.audioOver(300)).blocks, 0);
    await collectDailyReward(phone);
    assert.equal(await phone.audioState(), 'running', 'the first touch started the sound');
    await phone.tap('OptionButton');
    await phone.screen('OptionsScreen');
    // The menu's music, a two-second loop, at full volume, then half, then none.
    await stepTo(phone, 'OnMusicUp', 'musicValue', '100%');
    await phone.page.waitForTimeout(600);
    const full = await phone.audioOver(2500);
    assert.ok(full.blocks > 50 && full.peak > 0.05, `the music plays (${JSON.stringify(full)})`);
    await stepTo(phone, 'OnMusicDown', 'musicValue', '50%');
    await phone.page.waitForTimeout(600);
    const half = (await phone.audioOver(2500)).peak / full.peak;
    assert.ok(half > 0.3 && half < 0.7, `half the music volume, ${half.toFixed(2)} of the level`);
    await stepTo(phone, 'OnMusicDown', 'musicValue', '0%');
    await phone.page.waitForTimeout(600);
    const none = await phone.audioOver(1500);
    assert.ok(none.blocks > 30, 'the sound goes on');
    assert.equal(none.peak, 0, 'no music at 0%');
    // A tap's sound follows the sound volume.
    await stepTo(phone, 'OnSoundUp', 'soundValue', '100%');
    await phone.page.waitForTimeout(600);
    const tapped = await phone.audioOver(600, () => phone.tap('OnMusicDown'));
    assert.ok(tapped.peak > 0.05, `a tap is heard (${tapped.peak})`);
    await stepTo(phone, 'OnSoundDown', 'soundValue', '0%');
    await phone.page.waitForTimeout(600);
    assert.equal((await phone.audioOver(600, () => phone.tap('OnMusicDown'))).peak, 0,
      'no tap heard at 0%');
    assert.deepEqual(phone.errors, []);
    await phone.ctx.close();
  });

  test('the rate link opens the store page in a new tab, the game staying in its own', async () => {
    // Popups as a browser blocks them: only from the player's own touch.
    const strict = await launch({ ignoreDefaultArgs: ['--disable-popup-blocking'] });
    try {
      const phone = await Phone.open(strict, url);
      await phone.ctx.route(/^https:\/\//, (r) => r.fulfill({ contentType: 'text/html', body: '<p>store</p>' }));
      await collectDailyReward(phone);
      const opened = phone.ctx.waitForEvent('page', { timeout: 5000 });
      await phone.tap('RateUs');
      const tab = await opened;
      await tab.waitForLoadState();
      assert.match(tab.url(), /^https:\/\/[^/]+\/store\/apps\/details\?id=[^&]+$/);
      assert.equal(phone.page.url(), url);
      assert.equal((await phone.dump()).screen, 'MainMenuScreen');
      assert.equal(phone.ctx.pages().length, 2);
      assert.deepEqual(phone.errors, []);
    } finally {
      await strict.close();
    }
  });

  test('installable: the browser offers the install, the app installs and starts offline', async () => {
    // A browser installs apps from a profile of its own, not from a private window.
    const profile = mkdtempSync(join(tmpdir(), 'fightdeck-profile-'));
    const ctx = await launchPersistent(profile);
    await ctx.addInitScript(() => {
      // The browser's offer to install (it shows its install prompt on this event).
      window.addEventListener('beforeinstallprompt', (e) => {
        e.preventDefault();
        window.fdInstallOffer = e;
      });
    });
    const phone = await Phone.open(null, url, ctx);
    await phone.quiet('navigator.serviceWorker.ready.then(() => true)');
    const { installabilityErrors } = await phone.cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await phone.cdp.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    const data = JSON.parse(manifest.data);
    assert.equal(data.orientation, 'portrait');
    assert.equal(data.display, 'fullscreen');
    const sizes = [];
    for (const icon of data.icons) {
      const response = await phone.page.request.get(new URL(icon.src, manifest.url).href);
      assert.equal(response.headers()['content-type'], 'image/png');
      const [w, h] = pngSize(await response.body());
      assert.equal(`${w}x${h}`, icon.sizes);
      sizes.push(icon.sizes);
    }
    assert.deepEqual(sizes.sort(), ['192x192', '512x512']);
    // The offer comes; a headless browser has no prompt to answer, so it ends dismissed.
    await phone.page.waitForFunction(() => window.fdInstallOffer, null, { timeout: 15000 });
    assert.deepEqual(await phone.quiet('window.fdInstallOffer.platforms'), ['web']);
    assert.equal(await phone.page.evaluate(() => window.fdInstallOffer.prompt()
      .then(() => window.fdInstallOffer.userChoice).then((c) => c.outcome)), 'dismissed');
    // Installed as the browser would on "Install", then started from it with no network.
    const id = new URL(data.start_url, manifest.url).href;
    await phone.cdp.send('PWA.install', { manifestId: id });
    assert.ok(await phone.cdp.send('PWA.getOsAppState', { manifestId: id }), 'the app is installed');
    await ctx.setOffline(true);
    const opened = ctx.waitForEvent('page', { timeout: 10000 });
    await phone.cdp.send('PWA.launch', { manifestId: id });
    const app = await opened;
    assert.equal(app.url(), id);
    await app.waitForFunction(() => window.Module && Module.fdFirstFrameMs !== undefined, null,
      { timeout: 20000 });
    await app.waitForFunction(() => JSON.parse(Module.ccall('fd_dump', 'string', [], []))
      .objects.some((o) => o.shown && o.path.endsWith('/PlayButton')), null, { timeout: 20000 });
    await ctx.close();
    rmSync(profile, { recursive: true, force: true });
  });
  test('saves exported from one phone import into another; a damaged one is refused', async () => {
    assert.ok(exported, 'the story fight exported its saves');
    assert.deepEqual(Object.keys(exported).sort(), ['CharacterData1.dat', 'Data.dat']);
    const phone = await Phone.open(browser, url);
    await collectDailyReward(phone);
    assert.equal((await phone.dump()).gold, 0);
    const pick = async (files) => {
      await phone.tap('OptionButton');
      await phone.screen('OptionsScreen');
      const chooser = phone.page.waitForEvent('filechooser');
      await phone.tap('OnImportSaves');
      await (await chooser).setFiles(files);
    };
    const reloaded = phone.page.waitForEvent('load', { timeout: 10000 });
    await pick(Object.values(exported));
    // The page starts again on the imported saves.
    await reloaded;
    await phone.started();
    await phone.shown('PlayButton');
    assert.equal((await phone.dump()).gold, 1000);

    const damaged = join(dirname(exported['Data.dat']), 'damaged.dat');
    writeFileSync(damaged, readFileSync(exported['Data.dat']).subarray(0, 40));
    await phone.tap('PlayButton');
    await pick([damaged, exported['CharacterData1.dat']]);
    const status = await phone.waitFor((s) => {
      const text = Phone.find(s, 'saveTransferStatus')?.text;
      return text && text.startsWith('Not imported: damaged.dat') && text;
    }, 'the refusal', 5);
    assert.match(status, /Your saves are unchanged\.$/);
    await phone.tap('OnBack');
    await phone.screen('MainMenuScreen');
    assert.equal((await phone.dump()).gold, 1000);
    assert.deepEqual(phone.errors, []);
    await phone.ctx.close();
  });
});
