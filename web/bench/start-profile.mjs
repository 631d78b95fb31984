// Where the page's cold start goes, by function: headless Chromium's sampling profiler from the
// navigation until the Play button is shown, summed by function (its own time and with what it
// calls), and the first frames' work. The game's functions have their names only in a build
// linked with them:
//   cmake --preset web -B build/web-prof -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs
//   cmake --build build/web-prof --target fightdeck_web
//   node web/bench/start-profile.mjs build/web-prof/site
// (The profiler slows what it samples: the times are for comparing parts, not the start's.)
import { launch } from '../test/phone.mjs';
import { startServer } from '../test/serve.mjs';
import { resolve } from 'node:path';
const server = await startServer(resolve(process.argv[2] ?? 'build/web-prof/site'));
const url = `http://localhost:${server.address().port}/`;
const browser = await launch();
const ctx = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 3 });
const page = await ctx.newPage();
const cdp = await ctx.newCDPSession(page);
await cdp.send('Profiler.enable');
await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
await cdp.send('Profiler.start');
await page.goto(url);
await page.waitForFunction(() => window.Module && Module.fdFirstFrameMs !== undefined &&
  Module.ccall('fd_shown', 'number', ['string'], ['MainMenuScreen/PlayButton']), null,
{ polling: 'raf', timeout: 20000 });
const { profile } = await cdp.send('Profiler.stop');
const times = JSON.parse(await page.evaluate(() => Module.ccall('fd_frame_times', 'string', [], [])));
console.log('first frames\' work, ms:', times.slice(0, 6).map((x) => x.toFixed(1)).join(' '), '; first frame at', await page.evaluate(() => Module.fdFirstFrameMs.toFixed(0)), 'ms');
const byId = new Map(profile.nodes.map((n) => [n.id, n]));
const parent = new Map();
for (const n of profile.nodes) for (const c of n.children ?? []) parent.set(c, n.id);
const self = new Map();
const incl = new Map();
const dt = profile.timeDeltas;
for (let i = 0; i < profile.samples.length; i++) {
  const d = (dt[i + 1] ?? 0) / 1000;
  let id = profile.samples[i];
  const name = (n) => n.callFrame.functionName || '(anon ' + n.callFrame.url.split('/').pop() + ')';
  self.set(name(byId.get(id)), (self.get(name(byId.get(id))) ?? 0) + d);
  const seen = new Set();
  while (id !== undefined) {
    const nm = name(byId.get(id));
    if (!seen.has(nm)) { incl.set(nm, (incl.get(nm) ?? 0) + d); seen.add(nm); }
    id = parent.get(id);
  }
}
const top = (m, k) => [...m.entries()].sort((a, b) => b[1] - a[1]).slice(0, k).map(([n, t]) => `${t.toFixed(1).padStart(7)} ${n.slice(0, 110)}`).join('\n');
console.log('--- own time, ms\n' + top(self, 35));
console.log('--- with what it calls, ms\n' + top(incl, 60));
await browser.close();
server.close();
