// Figures of the web module (`make web-bench`): the download sizes, the time from the page's
// start to its first drawn frame in headless Chromium, and the frame time (step + render +
// canvas blit) per scene next to the native frame time (bench/scene_frame_bench) at the same
// size with the same bots. Prints them; asserts nothing.

import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import { openDemo, root, startBrowser, webBuild } from '../../tests/web/support.mjs';

const W = 1280, H = 720;
const LOADS = 5;
const WARM = 120, BLOCKS = 5, BLOCK = 120;
const GOALS = { wasmGz: 1.2e6, data: 6e6, firstFrameMs: 1500, ratio: 3 };

const mb = (n) => `${(n / 1e6).toFixed(2)} MB`;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function sizes() {
    const size = (name) => {
        const bytes = readFileSync(join(webBuild, name));
        return { raw: bytes.length, gz: gzipSync(bytes, { level: 9 }).length };
    };
    const wasm = size('peepster.wasm');
    const data = size('peepster.data');
    const js = size('peepster-core.mjs');
    const api = size('peepster.mjs');
    console.log('== sizes');
    console.log(`peepster.wasm        ${mb(wasm.raw)}, gzipped ${mb(wasm.gz)}  (goal gzipped <= ${mb(GOALS.wasmGz)})`);
    console.log(`peepster.data        ${mb(data.raw)}, gzipped ${mb(data.gz)}  (goal <= ${mb(GOALS.data)})`);
    console.log(`peepster-core.mjs    ${mb(js.raw)}, gzipped ${mb(js.gz)}; peepster.mjs ${(api.raw / 1e3).toFixed(1)} kB`);
}

async function firstFrame(browser) {
    const times = [];
    for (let i = 0; i < LOADS; ++i) {
        const page = await browser.context.newPage();
        await openDemo(browser, { seed: 1, settings: 'none', audio: 0 }, page);
        await page.waitForFunction(() => performance.getEntriesByName('peepster-first-frame').length > 0);
        times.push(await page.evaluate(() => performance.getEntriesByName('peepster-first-frame')[0].startTime));
        await page.close();
    }
    console.log('== first frame (from the page\'s start; served from 127.0.0.1, every file fetched again)');
    console.log(`median ${median(times).toFixed(0)} ms, all ${times.map((t) => t.toFixed(0)).join(' / ')} ms  (goal <= ${GOALS.firstFrameMs} ms)`);
}

async function frameTimes(browser) {
    const native = execFileSync(join(root, 'build/default/bench/scene_frame_bench'), [String(W), String(H)],
        { encoding: 'utf8', timeout: 600_000 })
        .split('\n').filter((l) => l && !l.startsWith('#')).map((l) => l.split('\t'));
    console.log(`== ms per drawn frame at ${W}x${H}, bots playing (median of ${BLOCKS} blocks of ${BLOCK} frames)`);
    console.log('scene                    native   browser  ratio');
    for (const [label, nativeMs, config] of native) {
        const page = await openDemo(browser, { manual: 1, seed: 7, w: W, h: H, settings: 'none', audio: 0 });
        const ms = await page.evaluate(({ config, WARM, BLOCKS, BLOCK }) => {
            const m = window.peepster;
            m.setBot(true);
            if (config) m.configure(config);
            const frame = () => { m.step(1 / 60); m.render(); };
            for (let i = 0; i < WARM; ++i) frame();
            const blocks = [];
            for (let b = 0; b < BLOCKS; ++b) {
                const t0 = performance.now();
                for (let i = 0; i < BLOCK; ++i) frame();
                blocks.push((performance.now() - t0) / BLOCK);
            }
            return blocks.sort((a, b) => a - b)[Math.floor(BLOCKS / 2)];
        }, { config, WARM, BLOCKS, BLOCK });
        await page.close();
        const ratio = ms / Number(nativeMs);
        console.log(`${label.padEnd(24)} ${Number(nativeMs).toFixed(2).padStart(6)}   ${ms.toFixed(2).padStart(6)}   ${ratio.toFixed(1)}x  (goal <= ${GOALS.ratio}x)`);
    }
}

sizes();
const browser = await startBrowser({ viewport: { width: 412, height: 915 } });
try {
    await firstFrame(browser);
    await frameTimes(browser);
} finally {
    await browser.close();
}
