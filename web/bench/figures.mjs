// The web version's figures, measured in headless Chromium on the built page:
//   node web/bench/figures.mjs [SITE_DIR]      (from the source tree, after scripts/web and the
//                                              release build)
// - transfer size: every file the page loads, gzip -9, by part;
// - cold start (a fresh browser profile each time, no cache, no service worker): the first drawn
//   frame and the Play button shown, in ms from the navigation's start, median of 7, against a
//   one-picture page's first frame in the same browser;
// - the busiest screens' frames at a phone's 1080 x 1920 pixels, offscreen (input, logic and
//   drawing; bench/browser_frames.cpp): as WebAssembly in headless Chromium against the same
//   code built natively (drawing on one thread, as the browser does), run one after the other twice, three rounds each, the best of the six
//   medians of each kept (the machine is shared: the best is the least disturbed);
// - the page's own whole frame in a story fight at 1080 x 1920 (360 x 640 at a device pixel
//   ratio of 3), including putting the changed rows onto the canvas, median over 600 frames,
//   the rows put a frame, and the time a put of the whole frame takes in the same page.
import { execFileSync } from 'node:child_process';
import { readFileSync, statSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';

import { launch, Phone } from '../test/phone.mjs';
import { startServer } from '../test/serve.mjs';

const site = resolve(process.argv[2] ?? 'build/web/site');
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const parts = {
  'game code (fightdeck.wasm)': ['fightdeck.wasm'],
  'loader (fightdeck.js)': ['fightdeck.js'],
  'data, scenes, fonts, pictures (fightdeck.data)': ['fightdeck.data'],
  'page, manifest, service worker, icons': ['index.html', 'manifest.webmanifest', 'sw.js', 'icon-192.png', 'icon-512.png'],
};
let total = 0;
console.log('transfer size, gzip -9:');
for (const [part, files] of Object.entries(parts)) {
  let raw = 0;
  let gz = 0;
  for (const f of files) {
    const bytes = readFileSync(join(site, f));
    raw += statSync(join(site, f)).size;
    gz += gzipSync(bytes, { level: 9 }).length;
  }
  total += gz;
  console.log(`  ${part}: ${(gz / 1e6).toFixed(2)} MB (raw ${(raw / 1e6).toFixed(2)} MB)`);
}
console.log(`  total: ${(total / 1e6).toFixed(2)} MB`);

const server = await startServer(site);
const url = `http://localhost:${server.address().port}/`;
const first = [];
const play = [];
for (let i = 0; i < 7; i++) {
  const browser = await launch();
  const phone = await Phone.open(browser, url);
  first.push(await phone.page.evaluate(() => Module.fdFirstFrameMs));
  // Looked at every frame, by a query far cheaper than a dump (whose own cost would delay it).
  await phone.page.waitForFunction(() => {
    const shown = Module.ccall('fd_shown', 'number', ['string'], ['MainMenuScreen/PlayButton']);
    if (shown && window.fdPlayShownMs === undefined) window.fdPlayShownMs = performance.now();
    return shown;
  }, null, { polling: 'raf', timeout: 20000 });
  play.push(await phone.page.evaluate(() => window.fdPlayShownMs));
  await browser.close();
}
// The anchor: a page of one small picture from the same server, its first animation frame,
// in the same browser and run.
const blank = [];
for (let i = 0; i < 7; i++) {
  const browser = await launch();
  const page = await browser.newPage();
  await page.goto(url + 'icon-192.png');
  blank.push(await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done(performance.now())))));
  await browser.close();
}
console.log(`anchor: a one-picture page's first frame ${median(blank).toFixed(0)} ms`);
console.log(`cold start: first frame ${median(first).toFixed(0)} ms (${first.map((x) => x.toFixed(0)).join(' ')}), ` +
  `Play shown ${median(play).toFixed(0)} ms (${play.map((x) => x.toFixed(0)).join(' ')})`);

// The busiest screens, offscreen, both builds.
execFileSync('cmake', ['--build', '--preset', 'web', '--target', 'browser_frames'], { stdio: 'ignore' });
execFileSync('cmake', ['--build', '--preset', 'release', '--target', 'browser_frames'], { stdio: 'ignore' });
const benchDir = resolve('build/web/bench');
writeFileSync(join(benchDir, 'index.html'), `<!doctype html><meta charset="utf-8"><body><script>
  var Module = { arguments: location.search.slice(1).split(','), lines: [], print: function (t) { Module.lines.push(t); },
    printErr: function (t) { console.error(t); }, postRun: [function () { Module.done = true; }] };
</script><script async src="browser_frames.js"></script>`);
const ARGS = ['200', '3'];  // frames, rounds
const parseLines = (text) => text.trim().split('\n').map((l) => JSON.parse(l));
const nativeRuns = [];
const browserRuns = [];
const benchServer = await startServer(benchDir);
for (let round = 0; round < 2; round++) {
  nativeRuns.push(parseLines(execFileSync('build/release/bench/browser_frames', ARGS).toString()));
  const b = await launch();
  const page = await b.newPage({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 3 });
  await page.goto(`http://localhost:${benchServer.address().port}/index.html?${ARGS.join(',')}`);
  await page.waitForFunction(() => window.Module && Module.done, null, { timeout: 300000 });
  browserRuns.push(parseLines((await page.evaluate(() => Module.lines)).join('\n')));
  await b.close();
}
benchServer.close();
const best = (runs, screen, instructions) => Math.min(...runs.flat()
  .filter((x) => x.screen === screen && x.instructions === instructions).map((x) => x.medianMs));
console.log('busiest screens at 1080 x 1920, offscreen, median ms a frame (browser / native):');
for (const { screen } of browserRuns[0].filter((x) => x.round === 0)) {
  const web = best(browserRuns, screen, 'baseline');
  const base = best(nativeRuns, screen, 'baseline');
  const wide = best(nativeRuns, screen, 'widest');
  console.log(`  ${screen}: browser ${web.toFixed(2)}, native baseline ${base.toFixed(2)} ` +
    `(${(web / base).toFixed(2)}x), native widest ${wide.toFixed(2)} (${(web / wide).toFixed(2)}x)`);
}

const browser = await launch();
const ctx = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
const phone = await Phone.open(browser, url, ctx);
await phone.shown('PlayButton');
await phone.tap('PlayButton');
await phone.tap('day1');
await phone.openStoryFight();
await phone.page.waitForTimeout(3000);
const putBefore = await phone.page.evaluate(() => ({ ...Module.fdPut }));
await phone.page.evaluate(() => Module.ccall('fd_frame_times', 'string', [], []));
await phone.page.waitForTimeout(10000);
const times = JSON.parse(await phone.page.evaluate(() => Module.ccall('fd_frame_times', 'string', [], [])));
const putAfter = await phone.page.evaluate(() => ({ ...Module.fdPut }));
const canvas = await phone.page.evaluate(() => [canvas.width, canvas.height]);
// The anchor: putting the whole frame onto the canvas, as every frame did before only the
// changed rows were put, timed in the same page (100 puts, each waited for by a pixel read).
const wholePut = await phone.page.evaluate(() => {
  const ctx = Module.canvas.getContext('2d');
  const start = performance.now();
  for (let i = 0; i < 100; i++) {
    ctx.putImageData(Module.fdPut.image, 0, 0);
    ctx.getImageData(0, 0, 1, 1);
  }
  return (performance.now() - start) / 100;
});
// And as the page put every frame before: the rows copied out of the game's memory into an
// image of the canvas's own, then that put whole.
const copiedPut = await phone.page.evaluate(() => {
  const ctx = Module.canvas.getContext('2d');
  const frame = Module.fdPut.image;
  const copy = ctx.createImageData(frame.width, frame.height);
  const row = frame.width * 4;
  const start = performance.now();
  for (let i = 0; i < 100; i++) {
    for (let y = 0; y < frame.height; y++) copy.data.set(frame.data.subarray(y * row, (y + 1) * row), y * row);
    ctx.putImageData(copy, 0, 0);
    ctx.getImageData(0, 0, 1, 1);
  }
  return (performance.now() - start) / 100;
});
const rowsPerFrame = (putAfter.rows - putBefore.rows) / Math.max(1, putAfter.frames - putBefore.frames);
console.log(`the page's whole frame in a fight at ${canvas.join(' x ')}: median ${median(times).toFixed(3)} ms over ${times.length} frames; ` +
  `${rowsPerFrame.toFixed(0)} of ${canvas[1]} rows put a frame; putting a whole frame alone ${wholePut.toFixed(3)} ms, ` +
  `copying it row by row first and then putting it ${copiedPut.toFixed(3)} ms`);
await browser.close();
server.close();
