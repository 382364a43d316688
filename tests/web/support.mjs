// What the browser tests share: the web build's folder, the static server, headless Chromium
// through playwright-core, the demo page in manual mode, and native reference frames.

import { spawnSync } from 'node:child_process';
import { accessSync, constants, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

import { serve } from '../../web/serve.mjs';

export const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));
export const webBuild = process.env.PEEPSTER_WEB_BUILD ?? join(root, 'build/web');
export const nativeProgram = process.env.PEEPSTER_PROGRAM ?? join(root, 'build/default/src/peepster');

// Loading the module is the slow part on a busy 2-core machine; nothing here is timed.
export const LOAD_TIMEOUT = 120_000;

/** The chromium to drive: $PEEPSTER_CHROMIUM, else the first of the usual names on PATH. */
export function findChromium() {
    if (process.env.PEEPSTER_CHROMIUM) return process.env.PEEPSTER_CHROMIUM;
    for (const dir of (process.env.PATH ?? '').split(delimiter)) {
        for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
            const file = join(dir, name);
            try { accessSync(file, constants.X_OK); return file; } catch { /* next */ }
        }
    }
    throw new Error('no chromium on PATH (set PEEPSTER_CHROMIUM)');
}

/** Headless Chromium with a fresh profile, and the web build served on 127.0.0.1. */
export async function startBrowser(contextOptions = {}) {
    const { server, url } = await serve(webBuild, 0);
    const profile = mkdtempSync(join(tmpdir(), 'peepster-chromium-'));
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: findChromium(),
        headless: true,
        // Chromium's sandbox cannot start as root; everyone else keeps it.
        chromiumSandbox: process.getuid?.() !== 0,
        args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
            '--disable-component-update', '--disable-sync'],
        timeout: LOAD_TIMEOUT,
        ...contextOptions,
    });
    context.setDefaultTimeout(LOAD_TIMEOUT);
    return {
        context,
        url,
        async close() {
            await context.close();
            server.close();
            rmSync(profile, { recursive: true, force: true });
        },
    };
}

/** Opens the demo page with the given query and waits until its module is up. */
export async function openDemo(browser, query, page = null) {
    page ??= await browser.context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(`${browser.url}index.html?${new URLSearchParams(query)}`);
    await page.waitForFunction(() => window.peepsterReady === true, null, { timeout: LOAD_TIMEOUT });
    page.errors = errors;
    return page;
}

/** Steps the page's module `frames` frames of 1/60 s (manual mode), drawing every `drawEvery`. */
export function stepFrames(page, frames, drawEvery = 0) {
    return page.evaluate(([n, every]) => {
        const m = window.peepster;
        for (let f = 1; f <= n; ++f) {
            m.step(1 / 60);
            if (every && f % every === 0) m.render();
        }
    }, [frames, drawEvery]);
}

/**
 * The native program's frame after `seconds` of the same run: `peepster run --headless --bot`
 * writes a screenshot every 60 frames. Returns the PNG's bytes.
 */
export function nativeFrame({ config, seconds, seed, width, height }) {
    const dir = mkdtempSync(join(tmpdir(), 'peepster-native-'));
    try {
        const run = spawnSync(nativeProgram, ['run', '--headless', '--bot', '--seconds', String(seconds),
            '--seed', String(seed), '--width', String(width), '--height', String(height),
            '--settings', '', '--screenshots', dir, '--config', JSON.stringify(config)],
        { timeout: 120_000, encoding: 'utf8' });
        if (run.status !== 0) throw new Error(`native run failed: ${run.stderr}`);
        return readFileSync(join(dir, `frame_${String(seconds).padStart(4, '0')}.png`));
    } finally {
        rmSync(dir, { recursive: true, force: true });
    }
}
