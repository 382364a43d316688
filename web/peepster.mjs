// Peepster in the browser: the module's C interface in JavaScript's idiom.
//
//   import { createPeepster } from './peepster.mjs';
//   const m = await createPeepster({ canvas, onMessage: (text) => console.log(text) });
//   m.send('GameRoot', 'ReceiveGameConfigMessage', JSON.stringify(config));
//
// The module draws with its software renderer into its own memory; each animation frame steps
// it by the time that passed and copies the frame to the canvas. Pointer, touch and digit keys
// on the canvas go to the module by themselves. See peepster.d.ts for every option and method.

import loadPeepsterCore from './peepster-core.mjs';

const ASSET_ROOT = '/peepster/assets';
const SETTINGS_FILE = '/settings/settings.json';
const DEFAULT_SETTINGS_KEY = 'peepster.settings';

let live = null;  // one module per page, as per process natively

// Where the persistent settings live between visits: a localStorage key (the default), null for
// memory only, or the host's own {load(), save(text)}. localStorage writes at once, so a
// reload right after a frame that banked a coin still finds it.
function settingsStore(option) {
    if (option === null || option === false) return null;
    if (option && typeof option === 'object') return option;
    const key = typeof option === 'string' && option ? option : DEFAULT_SETTINGS_KEY;
    const storage = globalThis.localStorage;
    if (!storage) return null;
    return {
        load: () => storage.getItem(key),
        save: (text) => storage.setItem(key, text),
        keepAside: (text) => storage.setItem(`${key}.corrupt`, text),
    };
}

function baseUrl(assetsUrl) {
    if (assetsUrl) return new URL(assetsUrl, globalThis.location?.href ?? import.meta.url).href;
    return new URL('./', import.meta.url).href;
}

// A file's bytes: over the network in a browser, from the disk under Node (the tests).
async function fetchBytes(url) {
    if (url.startsWith('file:')) {
        const { readFile } = await import('node:fs/promises');
        const bytes = await readFile(new URL(url));
        return bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
    }
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
    return response.arrayBuffer();
}

// Emscripten's loader for Node expects CommonJS's require and __dirname even in a module.
async function nodeGlobals() {
    if (typeof globalThis.require !== 'function') {
        const { createRequire } = await import('node:module');
        globalThis.require = createRequire(import.meta.url);
    }
    if (typeof globalThis.__dirname !== 'string') {
        const { fileURLToPath } = await import('node:url');
        globalThis.__dirname = fileURLToPath(new URL('.', import.meta.url));
    }
}

/** Creates the module; see peepster.d.ts. */
export async function createPeepster(options = {}) {
    if (live) throw new Error('a Peepster module already runs on this page; destroy it first');
    const canvas = options.canvas ?? null;
    let width = options.width ?? canvas?.width ?? 1280;
    let height = options.height ?? canvas?.height ?? 720;
    const base = baseUrl(options.assetsUrl);
    const onMessage = options.onMessage ?? (() => {});
    const onLog = options.onLog ?? (() => {});
    const store = settingsStore(options.settings);
    const audio = options.audio ?? (typeof window !== 'undefined');

    const files = { 'peepster-core.wasm': 'peepster.wasm', 'peepster-core.data': 'peepster.data' };
    const locate = (path) => new URL(files[path] ?? path, base).href;
    // The asset package is fetched here, alongside the binary, and handed to the loader.
    const onFile = locate('peepster-core.data').startsWith('file:');
    const [data, wasmBinary] = await Promise.all([
        fetchBytes(locate('peepster-core.data')),
        onFile ? fetchBytes(locate('peepster-core.wasm')) : undefined,
    ]);
    if (onFile) await nodeGlobals();
    const core = await loadPeepsterCore({
        locateFile: locate,
        getPreloadedPackage: () => data,
        ...(wasmBinary ? { wasmBinary } : {}),
        print: (line) => onLog(line),
        printErr: (line) => onLog(line),
        // A thrown exception from a callback must not stop the module's frame.
        peepsterMessage: (text) => { try { onMessage(text); } catch (e) { console.error(e); } },
        peepsterLog: (line) => { try { onLog(line); } catch (e) { console.error(e); } },
    });
    const c = {
        create: core._peepster_web_create, destroy: core._peepster_destroy,
        hostCall: core._peepster_host_call, step: core._peepster_step,
        render: core._peepster_render, setScreen: core._peepster_set_screen,
        activeScene: core._peepster_active_scene, report: core._peepster_report,
        down: core._peepster_pointer_down, up: core._peepster_pointer_up,
        move: core._peepster_pointer_move, key: core._peepster_key_down,
        bot: core._peepster_web_set_bot,
    };

    const cString = (text) => {
        const n = core.lengthBytesUTF8(text) + 1;
        const p = core._malloc(n);
        core.stringToUTF8(text, p, n);
        return p;
    };
    const withStrings = (texts, fn) => {
        const ptrs = texts.map((t) => (t === null ? 0 : cString(String(t))));
        try { return fn(...ptrs); } finally { ptrs.forEach((p) => p && core._free(p)); }
    };
    const readOut = (fn) => {
        const n = fn(0, 0);
        if (n < 0) return null;
        const p = core._malloc(n + 1);
        try { fn(p, n + 1); return core.UTF8ToString(p, n); } finally { core._free(p); }
    };

    // Settings: the stored text is the module's file before it starts; after every frame the
    // file, when it changed, goes back to the store in the same task.
    let settingsText = null;
    let settingsPath = '';
    if (store) {
        settingsPath = SETTINGS_FILE;
        core.FS.mkdirTree('/settings');
        try { settingsText = store.load(); } catch (e) { onLog(`settings could not be read: ${e}`); }
        if (typeof settingsText === 'string') core.FS.writeFile(SETTINGS_FILE, settingsText);
    }
    const syncSettings = () => {
        if (!store) return;
        let text;
        try { text = core.FS.readFile(SETTINGS_FILE, { encoding: 'utf8' }); } catch { return; }
        if (text === settingsText) return;
        settingsText = text;
        try { store.save(text); } catch (e) { onLog(`settings could not be stored: ${e}`); }
    };

    const handle = withStrings([ASSET_ROOT, settingsPath], (a, s) =>
        c.create(a, s, width, height, options.seed ?? 1, audio ? 1 : 0, options.fullScreen ? 1 : 0));
    if (!handle) throw new Error('the Peepster module did not start (see onLog)');
    // Stored text that held no settings: the module logged it and moved it aside; it is kept
    // beside the store too, as natively beside the file, instead of being overwritten.
    if (store) {
        try {
            const aside = core.FS.readFile(`${SETTINGS_FILE}.corrupt`, { encoding: 'utf8' });
            core.FS.unlink(`${SETTINGS_FILE}.corrupt`);
            store.keepAside?.(aside);
        } catch { /* none */ }
    }

    // The frame buffer in the module's memory; a grown memory gets a new view.
    let pixels = 0;
    let image = null;
    const ctx = canvas ? canvas.getContext('2d') : null;
    const allocate = () => {
        if (pixels) core._free(pixels);
        pixels = core._malloc(width * height * 4);
        image = null;
        if (canvas) { canvas.width = width; canvas.height = height; }
    };
    allocate();
    const frameView = () => new Uint8ClampedArray(core.HEAPU8.buffer, pixels, width * height * 4);

    let destroyed = false;
    let drawn = false;
    let paused = false;
    let hidden = typeof document !== 'undefined' && document.visibilityState === 'hidden';
    let raf = 0;
    let last = null;

    const api = {
        get canvas() { return canvas; },
        get width() { return width; },
        get height() { return height; },
        get paused() { return paused; },

        send(object, method, arg = '') {
            if (destroyed) return false;
            const text = typeof arg === 'string' ? arg : JSON.stringify(arg);
            return withStrings([object ?? 'GameRoot', method, text], (o, m, a) => c.hostCall(handle, o, m, a)) === 0;
        },
        configure(config) {
            return api.send('GameRoot', 'ReceiveGameConfigMessage', config);
        },
        pointerDown(x, y) { if (!destroyed) c.down(handle, x, y); },
        pointerUp(x, y) { if (!destroyed) c.up(handle, x, y); },
        pointerMove(x, y) { if (!destroyed) c.move(handle, x, y); },
        keyDown(digit) { if (!destroyed) c.key(handle, digit); },

        resize(w, h, fullScreen = options.fullScreen ?? false) {
            if (destroyed) return;
            width = Math.max(1, Math.floor(w));
            height = Math.max(1, Math.floor(h));
            c.setScreen(handle, width, height, fullScreen ? 1 : 0);
            allocate();
        },
        report() {
            if (destroyed) return null;
            const text = readOut((p, n) => c.report(handle, p, n));
            return text === null ? null : JSON.parse(text);
        },
        activeScene() {
            return destroyed ? '' : readOut((p, n) => c.activeScene(handle, p, n)) ?? '';
        },
        /** The persistent settings as the module last wrote them (JSON text), or null. */
        settings() { return settingsText; },
        /** "running" once the browser lets the page play sound, "suspended" before, "off" without sound. */
        audioState() { return core.SDL2?.audioContext?.state ?? 'off'; },
        /** Lets the game's autopilot play (the demo's and the tests' bot runs). */
        setBot(on) { if (!destroyed) c.bot(on ? 1 : 0); },

        /** One frame of `seconds`, without drawing (hosts that drive the clock themselves). */
        step(seconds) {
            if (destroyed) return;
            c.step(handle, seconds);
            syncSettings();
        },
        /** Draws the current frame to the canvas (and returns its pixels, valid until the next call). */
        render() {
            if (destroyed) return null;
            if (c.render(handle, pixels, width, height, width * 4) !== 0) return null;
            if (!drawn && typeof performance !== 'undefined') performance.mark?.('peepster-first-frame');
            drawn = true;
            const view = frameView();
            if (ctx) {
                if (!image || image.data.buffer !== core.HEAPU8.buffer) image = new ImageData(view, width, height);
                ctx.putImageData(image, 0, 0);
            }
            return view;
        },
        pause() { paused = true; stopLoop(); },
        resume() { paused = false; startLoop(); },
        destroy() {
            if (destroyed) return;
            stopLoop();
            removeInput();
            c.destroy(handle);  // the settings reach the file here, then the store
            syncSettings();
            core._free(pixels);
            destroyed = true;
            live = null;
        },
    };

    // The page's animation frames drive the module while it is visible and not paused.
    const frame = (now) => {
        raf = 0;
        if (destroyed || paused || hidden) return;
        const seconds = last === null ? 1 / 60 : (now - last) / 1000;
        last = now;
        api.step(seconds);
        api.render();
        raf = requestAnimationFrame(frame);
    };
    function startLoop() {
        if (raf || destroyed || paused || hidden || options.autoStart === false) return;
        if (typeof requestAnimationFrame !== 'function') return;
        last = null;  // time spent away is not played
        raf = requestAnimationFrame(frame);
    }
    function stopLoop() {
        if (raf) cancelAnimationFrame(raf);
        raf = 0;
    }
    const onVisibility = () => {
        hidden = document.visibilityState === 'hidden';
        if (hidden) stopLoop(); else startLoop();
    };

    // Input from the canvas, in view pixels from its top-left corner.
    const listeners = [];
    const listen = (target, type, fn, opts) => {
        target.addEventListener(type, fn, opts);
        listeners.push(() => target.removeEventListener(type, fn, opts));
    };
    function removeInput() { listeners.splice(0).forEach((off) => off()); }
    let soundStarted = false;
    const startSound = () => {
        // Browsers let a page play sound only after a tap, a click or a key.
        if (soundStarted) return;
        soundStarted = true;
        const ac = core.SDL2?.audioContext;
        if (ac && ac.state !== 'running') ac.resume?.();
    };
    if (typeof document !== 'undefined') listen(document, 'visibilitychange', onVisibility);
    if (canvas && options.input !== false && canvas.addEventListener) {
        const at = (e) => {
            const r = canvas.getBoundingClientRect();
            return [(e.clientX - r.left) * (width / (r.width || width)),
                    (e.clientY - r.top) * (height / (r.height || height))];
        };
        let pointer = null;
        canvas.style.touchAction = 'none';
        if (canvas.tabIndex < 0) canvas.tabIndex = 0;
        listen(canvas, 'pointerdown', (e) => {
            startSound();
            if (pointer !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
            pointer = e.pointerId;
            canvas.setPointerCapture?.(e.pointerId);
            canvas.focus?.({ preventScroll: true });
            api.pointerDown(...at(e));
            e.preventDefault();
        });
        listen(canvas, 'pointermove', (e) => {
            if (pointer === null || e.pointerId === pointer) api.pointerMove(...at(e));
        });
        const release = (e) => {
            if (e.pointerId !== pointer) return;
            pointer = null;
            api.pointerUp(...at(e));
        };
        listen(canvas, 'pointerup', release);
        listen(canvas, 'pointercancel', release);
        listen(canvas, 'keydown', (e) => {
            startSound();
            if (e.key.length === 1 && e.key >= '0' && e.key <= '9') api.keyDown(e.key.charCodeAt(0) - 48);
        });
        listen(canvas, 'contextmenu', (e) => e.preventDefault());
    }

    live = api;
    startLoop();
    return api;
}
