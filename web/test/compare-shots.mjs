// Compares the screenshots two builds took of the same scripts, pixel by pixel:
//   node web/test/compare-shots.mjs NATIVE_DIR WASM_DIR [MAX_LEVELS]
// Every PNG under NATIVE_DIR must have a twin at the same place under WASM_DIR of the same size.
// Printed per picture: the pixels that differ and by how many levels at most (of 255, in any
// channel). The two builds draw with the same code; only text may differ slightly, as each
// build's font libraries round their glyphs' edges. Fails when a picture is missing, has
// another size, or differs anywhere by more than MAX_LEVELS (default 32).
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { inflateSync } from 'node:zlib';

// The RGBA pixels of an 8-bit, non-interlaced RGB or RGBA PNG (what the game writes).
export function readPng(bytes) {
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace !== 0) throw new Error('not an 8-bit RGB(A) PNG');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? rows[y * stride + i - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + i] : 0;
      const c = y > 0 && i >= channels ? rows[(y - 1) * stride + i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + i] = v & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4, 255);
  for (let p = 0; p < width * height; p++) {
    for (let k = 0; k < channels; k++) rgba[p * 4 + k] = rows[p * channels + k];
  }
  return { width, height, rgba };
}

function pngsUnder(dir) {
  const found = [];
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) found.push(...pngsUnder(path));
    else if (name.endsWith('.png')) found.push(path);
  }
  return found;
}

const [nativeDir, wasmDir, limitText] = process.argv.slice(2);
if (!nativeDir || !wasmDir) {
  console.error('usage: compare-shots.mjs NATIVE_DIR WASM_DIR [MAX_LEVELS]');
  process.exit(2);
}
const limit = Number(limitText ?? 32);
let failed = 0;
let same = 0;
const shots = pngsUnder(nativeDir).sort();
for (const path of shots) {
  const name = relative(nativeDir, path);
  let native;
  let wasm;
  try {
    native = readPng(readFileSync(path));
    wasm = readPng(readFileSync(join(wasmDir, name)));
  } catch (e) {
    console.log(`compare-shots: ${name}: ${e.message}`);
    failed++;
    continue;
  }
  if (native.width !== wasm.width || native.height !== wasm.height) {
    console.log(`compare-shots: ${name}: ${wasm.width} x ${wasm.height}, not ${native.width} x ${native.height}`);
    failed++;
    continue;
  }
  let pixels = 0;
  let most = 0;
  for (let p = 0; p < native.rgba.length; p += 4) {
    let d = 0;
    for (let k = 0; k < 4; k++) d = Math.max(d, Math.abs(native.rgba[p + k] - wasm.rgba[p + k]));
    if (d > 0) pixels++;
    most = Math.max(most, d);
  }
  if (pixels === 0) {
    same++;
  } else {
    console.log(`compare-shots: ${name}: ${pixels} pixels differ, by ${most} levels at most`);
    if (most > limit) failed++;
  }
}
console.log(`compare-shots: ${shots.length} pictures, ${same} identical, ${failed} failed`);
process.exit(failed === 0 && shots.length > 0 ? 0 : 1);
