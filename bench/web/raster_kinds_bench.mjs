// The web module's frame time for each raster kind next to the native one: RasterPreview with
// its bot pressing start, step + render (the frame's pixels, without a canvas) under Node.js
// (V8, as in Chromium), one thread, against bench/draw_bench at the same size. Prints them;
// asserts nothing.
//   node bench/web/raster_kinds_bench.mjs [WxH ...]   (default 1280x720 2340x1080)

import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { root, webBuild } from '../../tests/web/support.mjs';

// Each module's Emscripten glue adds process listeners of its own.
process.setMaxListeners(0);

const { createPeepster } = await import(pathToFileURL(join(webBuild, 'peepster.mjs')).href);

const KINDS = [[0, 'up'], [1, 'down'], [2, 'left'], [3, 'right'], [4, 'spiral cw'], [5, 'spiral ccw']];
const picture = (kind) => (kind >= 4 ? 'spiral_blackandwhite' : 'thebigsquare_blackandred');
const WARM = 120, BLOCKS = 5, BLOCK = 50;
const sizes = (process.argv.length > 2 ? process.argv.slice(2) : ['1280x720', '2340x1080'])
    .map((s) => s.split('x').map(Number));

function nativeMs(kind, w, h) {
    const out = execFileSync(join(root, 'build/default/bench/draw_bench'),
        ['--kinds', String(kind), '--sizes', `${w}x${h}`, '--frames', String(BLOCK), '--rounds', String(BLOCKS)],
        { encoding: 'utf8', timeout: 600_000 });
    const row = out.trim().split('\n').at(-1).trim().split(/\s+/);
    return Number(row[row.length - 5]);  // best ms
}

async function webMs(kind, w, h) {
    const m = await createPeepster({ width: w, height: h, settings: null, audio: false, autoStart: false,
        input: false });
    try {
        m.setBot(true);
        m.configure({ SceneTime: 600, SceneName: 'RasterPreview', RasterTypeID: kind,
            RasterName: picture(kind), RasterSpeed: 180 });
        const frame = () => { m.step(1 / 60); m.render(); };
        for (let i = 0; i < WARM; ++i) frame();
        let best = Infinity;
        for (let b = 0; b < BLOCKS; ++b) {
            const t0 = performance.now();
            for (let i = 0; i < BLOCK; ++i) frame();
            best = Math.min(best, (performance.now() - t0) / BLOCK);
        }
        return best;
    } finally {
        m.destroy();
    }
}

console.log(`== ms per frame, RasterPreview step + render, best of ${BLOCKS} blocks of ${BLOCK} frames, one thread`);
console.log('size        kind          native     web   ratio');
for (const [w, h] of sizes) {
    for (const [kind, name] of KINDS) {
        const web = await webMs(kind, w, h);
        const native = nativeMs(kind, w, h);
        console.log(`${`${w}x${h}`.padEnd(11)} ${`${kind} ${name}`.padEnd(12)} ${native.toFixed(2).padStart(7)} ${web.toFixed(2).padStart(7)} ${(web / native).toFixed(1).padStart(6)}x`);
    }
}
