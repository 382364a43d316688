// The web module in headless Chromium, through the demo page: the same frames as the native
// program, a training run to its end, a tap on the start button, coins across a reload, and a
// bad configuration. The page runs in manual mode (?manual=1): the test steps the module by
// 1/60 s frames, so nothing depends on the wall clock.

import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { nativeFrame, openDemo, startBrowser, stepFrames } from './support.mjs';

const END_MESSAGE = '剩余时间为0，游戏结束';

let browser;
before(async () => { browser = await startBrowser(); });
after(async () => { await browser?.close(); });

/** Per-channel differences between the page's current frame and a PNG, in the page. */
function compareWithPng(page, png) {
    return page.evaluate(async (b64) => {
        const m = window.peepster;
        const mine = m.render();
        const bytes = Uint8Array.from(atob(b64), (ch) => ch.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
            { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
        if (bitmap.width !== m.width || bitmap.height !== m.height) {
            return { size: `${bitmap.width}x${bitmap.height} vs ${m.width}x${m.height}` };
        }
        const ctx = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
        ctx.drawImage(bitmap, 0, 0);
        const ref = ctx.getImageData(0, 0, bitmap.width, bitmap.height).data;
        let maxDiff = 0;
        let pixelsOff = 0;  // pixels with a channel more than 1 apart
        for (let i = 0; i < ref.length; i += 4) {
            let worst = 0;
            for (let k = 0; k < 3; ++k) worst = Math.max(worst, Math.abs(ref[i + k] - mine[i + k]));
            maxDiff = Math.max(maxDiff, worst);
            if (worst > 1) ++pixelsOff;
        }
        return { maxDiff, pixelsOff, pixels: ref.length / 4 };
    }, png.toString('base64'));
}

describe('frames match the native build', () => {
    const W = 480, H = 270, SEED = 7, SECONDS = 3;
    const runs = [
        { SceneName: 'Flapwing', RasterTypeID: 2, RasterName: 'thebigsquare_blackandred', RasterSpeed: 180 },
        { SceneName: 'RotorAce', RasterTypeID: 3, RasterName: 'checker_blue', RasterSpeed: 60 },
        { SceneName: 'Skyhop', RasterTypeID: 0, RasterName: 'blockette_stripes_horizontal_blackandwhite', RasterSpeed: 400 },
        { SceneName: 'RasterPreview', RasterTypeID: 4, RasterName: 'spiral_blue', RasterSpeed: 120 },
    ];
    for (const run of runs) {
        test(`${run.SceneName} with its bot, ${SECONDS} s`, async () => {
            const config = { SceneTime: 60, ...run };
            const png = nativeFrame({ config, seconds: SECONDS, seed: SEED, width: W, height: H });
            const page = await openDemo(browser, { manual: 1, seed: SEED, w: W, h: H, settings: 'none', audio: 0 });
            try {
                await page.evaluate((c) => { window.peepster.setBot(true); window.peepster.configure(c); }, config);
                await stepFrames(page, SECONDS * 60, 60);
                assert.equal(await page.evaluate(() => window.peepster.activeScene()), run.SceneName);
                const diff = await compareWithPng(page, png);
                assert.equal(diff.size, undefined, diff.size);
                assert.equal(diff.pixelsOff, 0,
                    `${diff.pixelsOff} of ${diff.pixels} pixels differ by more than 1 (at most ${diff.maxDiff})`);
                assert.deepEqual(page.errors, []);
            } finally {
                await page.close();
            }
        });
    }
});

test('a short training sends the end message to onMessage and returns to Main', async () => {
    const page = await openDemo(browser, { manual: 1, seed: 3, w: 320, h: 180, settings: 'none', audio: 0 });
    try {
        await page.evaluate(() => {
            window.peepster.setBot(true);
            window.peepster.configure({ SceneTime: 2, SceneName: 'Flapwing', RasterTypeID: 2,
                RasterName: 'checker_green', RasterSpeed: 0 });
        });
        await stepFrames(page, 60);
        assert.equal(await page.evaluate(() => window.peepster.activeScene()), 'Flapwing');
        assert.deepEqual(await page.evaluate(() => window.peepsterMessages), []);
        const state = await page.evaluate(() => {
            const m = window.peepster;
            for (let f = 0; f < 60 * 10 && m.activeScene() !== 'Main'; ++f) m.step(1 / 60);
            return { scene: m.activeScene(), messages: window.peepsterMessages, report: m.report(),
                banner: !document.getElementById('ended').hidden };
        });
        assert.equal(state.scene, 'Main');
        assert.deepEqual(state.messages, [END_MESSAGE]);
        assert.equal(state.report.ended, true);
        assert.equal(state.report.configuredSeconds, 2);
        assert.ok(state.banner, 'the page shows the end message');
    } finally {
        await page.close();
    }
});

test('a tap on the start button starts a game (phone, touch, with sound)', async () => {
    const phone = await startBrowser({ viewport: { width: 412, height: 915 }, hasTouch: true, isMobile: true });
    try {
        const page = await openDemo(phone, { manual: 1, seed: 5, w: 640, h: 360, settings: 'none' });
        await page.evaluate(() => window.peepster.configure({ SceneTime: 30, SceneName: 'Flapwing',
            RasterTypeID: 2, RasterName: 'checker_blue', RasterSpeed: 0 }));
        await stepFrames(page, 120);
        // (Whether headless Chromium holds the sound back until a gesture varies from run to
        // run, so only that the sound runs after the tap is checked.)
        const state = () => page.evaluate(() => ({ games: window.peepster.report().games,
            audio: window.peepster.audioState() }));
        assert.deepEqual((await state()).games, [], 'no game starts without the tap');
        // The start button sits at the middle of the panel, 60 % down the view.
        const box = await page.locator('#view').boundingBox();
        await page.touchscreen.tap(box.x + box.width * 0.5, box.y + box.height * 0.6);
        await stepFrames(page, 30);
        const after = await state();
        assert.equal(after.games.length, 1);
        assert.equal(after.games[0].outcome, 'playing');
        // The audio context resumes asynchronously after the tap.
        await page.waitForFunction(() => window.peepster.audioState() === 'running');
    } finally {
        await phone.close();
    }
});

test('coins banked in RotorAce survive a reload right after the frame that banked them', async () => {
    const key = 'peepster.reload-test';
    const query = { manual: 1, seed: 11, w: 320, h: 180, settings: key, audio: 0 };
    const page = await openDemo(browser, query);
    try {
        await page.evaluate((k) => localStorage.removeItem(k), key);
        // The bot collects coins; without it the helicopter is shot down and the game banks them.
        const banked = await page.evaluate((k) => {
            const m = window.peepster;
            const coins = () => JSON.parse(localStorage.getItem(k) ?? '{}').float?.coin ?? 0;
            m.setBot(true);
            m.configure({ SceneTime: 600, SceneName: 'RotorAce', RasterTypeID: 2,
                RasterName: 'checker_blue', RasterSpeed: 0 });
            for (let f = 0; f < 60 * 40; ++f) m.step(1 / 60);
            m.setBot(false);
            for (let f = 0; f < 60 * 240; ++f) {
                m.step(1 / 60);
                if (coins() > 0) return coins();
            }
            return 0;
        }, key);
        assert.ok(banked > 0, 'the game banked coins');
        // At once, in the same task as the frame that banked them: no later frame ran.
        await page.reload();
        await page.waitForFunction(() => window.peepsterReady === true);
        const after = await page.evaluate((k) => {
            const m = window.peepster;
            for (let f = 0; f < 10; ++f) m.step(1 / 60);
            return { stored: JSON.parse(localStorage.getItem(k)).float.coin,
                module: JSON.parse(m.settings() ?? '{"float":{}}').float.coin };
        }, key);
        assert.equal(after.stored, banked);
        assert.equal(after.module, banked);
    } finally {
        await page.evaluate((k) => localStorage.removeItem(k), key).catch(() => {});
        await page.close();
    }
});

test('a bad configuration text logs its line and changes nothing', async () => {
    const page = await openDemo(browser, { manual: 1, seed: 2, w: 320, h: 180, settings: 'none', audio: 0 });
    try {
        const result = await page.evaluate(() => {
            const m = window.peepster;
            m.configure({ SceneTime: 30, SceneName: 'Skyhop', RasterTypeID: 2, RasterName: 'dots_blue' });
            for (let f = 0; f < 120; ++f) m.step(1 / 60);
            const before = { scene: m.activeScene(), configuration: m.report().configuration };
            const lines = window.peepsterLog.length;
            for (const text of ['{"SceneTime": 10, "SceneName": "Flapwing"', '{"SceneTime": 2.5}']) {
                m.send('GameRoot', 'ReceiveGameConfigMessage', text);
            }
            for (let f = 0; f < 60; ++f) m.step(1 / 60);
            return { before, scene: m.activeScene(), configuration: m.report().configuration,
                log: window.peepsterLog.slice(lines) };
        });
        assert.equal(result.scene, 'Skyhop');
        assert.deepEqual(result.configuration, result.before.configuration);
        const refusals = result.log.filter((l) => l.includes('配置解析失败'));
        assert.equal(refusals.length, 2, result.log.join('\n'));
    } finally {
        await page.close();
    }
});

test('pause, and a hidden page, stop the frames; resume goes on', async () => {
    const page = await openDemo(browser, { seed: 2, w: 320, h: 180, settings: 'none', audio: 0 });
    try {
        const trained = () => page.evaluate(() => window.peepster.report().trainedSeconds);
        // Frames counted with the page's own animation frames, not with a clock.
        const animationFrames = (n) => page.evaluate((count) => new Promise((done) => {
            let left = count;
            const tick = () => (--left > 0 ? requestAnimationFrame(tick) : done());
            requestAnimationFrame(tick);
        }), n);
        await page.evaluate(() => window.peepster.configure({ SceneTime: 60, SceneName: 'RasterPreview',
            RasterTypeID: 2, RasterName: 'dots_green' }));
        await page.waitForFunction(() => window.peepster.report().trainedSeconds > 0.1);

        await page.evaluate(() => window.peepster.pause());
        const paused = await trained();
        await animationFrames(20);
        assert.equal(await trained(), paused);
        await page.evaluate(() => window.peepster.resume());
        await page.waitForFunction((t) => window.peepster.report().trainedSeconds > t, paused);

        await page.evaluate(() => {
            Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
            document.dispatchEvent(new Event('visibilitychange'));
        });
        const hidden = await trained();
        await animationFrames(20);
        assert.equal(await trained(), hidden);
        await page.evaluate(() => {
            Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
            document.dispatchEvent(new Event('visibilitychange'));
        });
        await page.waitForFunction((t) => window.peepster.report().trainedSeconds > t, hidden);
    } finally {
        await page.close();
    }
});
