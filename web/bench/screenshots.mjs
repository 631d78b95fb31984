// Pictures of the game in headless Chromium at a phone's size (360 x 780 at a device pixel
// ratio of 2), for the README: node web/bench/screenshots.mjs [SITE_DIR] [OUT_DIR]
import { resolve, join } from 'node:path';

import { launch, Phone } from '../test/phone.mjs';
import { startServer } from '../test/serve.mjs';

const site = resolve(process.argv[2] ?? 'build/web/site');
const out = resolve(process.argv[3] ?? 'docs/screenshots');
const server = await startServer(site);
const browser = await launch();
const ctx = await browser.newContext({
  viewport: { width: 360, height: 780 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
});
const phone = await Phone.open(browser, `http://localhost:${server.address().port}/`, ctx);
const shot = async (name) => {
  await phone.page.waitForTimeout(900);
  await phone.page.screenshot({ path: join(out, `web-${name}.png`) });
};
await phone.shown('PlayButton');
await phone.tap('PlayButton');
await phone.shown('day1');
await shot('daily-reward');
await phone.tap('day1');
await phone.tap('OptionButton');
await phone.screen('OptionsScreen');
await shot('options');
await phone.tap('OnBack');
await phone.tap('StoryModeButton');
await phone.screen('CharacterPool');
await shot('card-collection');
await phone.tap('OnSelect');
await phone.screen('StoryModeOpeningScreen');
await phone.tap('OnContinue');
await phone.screen('FightScreen', 20);
await phone.waitFor((s) => Phone.find(s, 'roundBanner')?.text === 'Fight!', 'the round', 10);
for (let i = 0; i < 6; i++) await phone.tap('OnAttack');
await shot('fight');
await browser.close();
server.close();
