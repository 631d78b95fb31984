// The web version in headless Chromium at a phone's size, played by touch.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { resolve } from 'node:path';

import { launch, Phone, PHONE } from './phone.mjs';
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

describe('the game in a phone browser', () => {
  test('starts full-view and sharp at the device pixel ratio', async () => {
    const phone = await Phone.open(browser, url);
    const canvas = await phone.page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height };
    });
    assert.deepEqual(canvas, {
      width: PHONE.width * PHONE.deviceScaleFactor,
      height: PHONE.height * PHONE.deviceScaleFactor,
      cssWidth: PHONE.width,
      cssHeight: PHONE.height,
    });
    assert.deepEqual(phone.errors, []);
    await phone.ctx.close();
  });

  test('a finger tap on Play and the daily reward pays it exactly once', async () => {
    const phone = await Phone.open(browser, url);
    const copied = await phone.savesCopied();
    await collectDailyReward(phone);
    await phone.waitForSavesCopied(copied);
    await phone.page.waitForTimeout(500);
    const state = await phone.dump();
    assert.equal(state.energy, 3);
    assert.equal(await phone.page.evaluate(() => window.fdMouseEvents), 0);
    await phone.ctx.close();
  });
});
