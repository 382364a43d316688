// peepster.mjs under Node, without a browser: the API over the C interface, the settings store,
// one module at a time, and callbacks that throw. Frames are stepped by hand (no canvas).

import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { test } from 'node:test';

import { webBuild } from './support.mjs';

const { createPeepster } = await import(pathToFileURL(join(webBuild, 'peepster.mjs')).href);

const steps = (m, frames) => { for (let f = 0; f < frames; ++f) m.step(1 / 60); };

test('the API: scenes, host calls, report, resize and frames', async () => {
    const messages = [];
    const m = await createPeepster({ width: 200, height: 100, settings: null, audio: false,
        onMessage: (t) => messages.push(t) });
    try {
        assert.equal(m.activeScene(), '');
        m.step(1 / 60);
        assert.equal(m.activeScene(), 'Main');
        assert.equal(m.report().configuration, null);

        // An object argument goes as its JSON text.
        assert.equal(m.send('GameRoot', 'ReceiveGameConfigMessage',
            { SceneTime: 1, SceneName: 'RasterPreview', RasterTypeID: 4, RasterName: 'spiral_red' }), true);
        steps(m, 10);
        assert.equal(m.activeScene(), 'RasterPreview');
        const r = m.report();
        assert.equal(r.configuration.inForce.RasterName, 'spiral_red');
        assert.equal(r.stimulus.arms, 3);

        let frame = m.render();
        assert.equal(frame.length, 200 * 100 * 4);
        m.resize(64, 48);
        frame = m.render();
        assert.equal(frame.length, 64 * 48 * 4);
        assert.ok(frame.some((v, i) => i % 4 !== 3 && v !== 0), 'the frame shows something');

        for (let f = 0; f < 60 * 5 && m.activeScene() !== 'Main'; ++f) m.step(1 / 60);
        assert.deepEqual(messages, ['剩余时间为0，游戏结束']);
        assert.equal(m.activeScene(), 'Main');
    } finally {
        m.destroy();
    }
    // Calls on a destroyed module are harmless.
    assert.equal(m.activeScene(), '');
    assert.equal(m.report(), null);
    assert.equal(m.send('GameRoot', 'ReceiveGameConfigMessage', '{}'), false);
});

test('one module at a time; destroy and create again', async () => {
    const first = await createPeepster({ width: 32, height: 32, settings: null, audio: false });
    await assert.rejects(createPeepster({ width: 32, height: 32, settings: null, audio: false }), /already runs/);
    first.destroy();
    const second = await createPeepster({ width: 32, height: 32, settings: null, audio: false });
    second.step(1 / 60);
    assert.equal(second.activeScene(), 'Main');
    second.destroy();
});

// A RotorAce game with the bot for 40 s, then without it until the helicopter is shot down and
// the game banks its coins. Returns every text the store was given, parsed.
async function rotorAceUntilBanked(loaded) {
    const saved = [];
    const store = { load: () => loaded, save: (text) => saved.push(JSON.parse(text)) };
    const m = await createPeepster({ width: 160, height: 90, seed: 11, settings: store, audio: false });
    try {
        m.setBot(true);
        m.configure({ SceneTime: 600, SceneName: 'RotorAce', RasterTypeID: 2, RasterName: 'checker_blue' });
        steps(m, 60 * 40);
        m.setBot(false);
        for (let f = 0; f < 60 * 240 && m.report().games[0].outcome === 'playing'; ++f) m.step(1 / 60);
        assert.equal(m.report().games[0].outcome, 'died');
        steps(m, 60 * 10);  // the game over screen, where the coins are banked
        assert.equal(JSON.parse(m.settings()).float.coin, saved.at(-1).float.coin);
        return saved;
    } finally {
        m.destroy();
    }
}

test('the settings store: the module starts from what it loads and every change reaches save', async () => {
    const empty = await rotorAceUntilBanked(null);
    const rich = await rotorAceUntilBanked(JSON.stringify({ float: { coin: 1000.0 }, int: {} }));
    // The hangar buys more with the loaded 1000 coins than with none.
    assert.notDeepEqual(rich[0].int, empty[0].int, JSON.stringify([empty, rich]));
    // The game over adds the game's coins to what the hangar left.
    assert.ok(rich.length >= 2, JSON.stringify(rich));
    assert.ok(rich.at(-1).float.coin > rich.at(-2).float.coin, JSON.stringify(rich));
});

test('a callback that throws does not stop the module', async () => {
    const quiet = console.error;
    console.error = () => {};
    const m = await createPeepster({ width: 32, height: 32, settings: null, audio: false,
        onMessage: () => { throw new Error('host bug'); }, onLog: () => { throw new Error('host bug'); } });
    try {
        m.configure({ SceneTime: 1, SceneName: 'RasterPreview' });
        for (let f = 0; f < 60 * 5 && !m.report()?.ended; ++f) m.step(1 / 60);
        assert.equal(m.report().ended, true);
        steps(m, 30);
        assert.equal(m.activeScene(), 'Main');
    } finally {
        console.error = quiet;
        m.destroy();
    }
});

test('stored text that holds no settings is logged, kept aside, and the module starts empty', async () => {
    const kept = [];
    const saved = [];
    const log = [];
    const store = { load: () => '{"int": {"coin": 5', save: (t) => saved.push(t), keepAside: (t) => kept.push(t) };
    const m = await createPeepster({ width: 32, height: 32, settings: store, audio: false, onLog: (l) => log.push(l) });
    try {
        m.step(1 / 60);
        assert.deepEqual(kept, ['{"int": {"coin": 5']);
        assert.ok(log.some((l) => l.includes('settings')), log.join('\n'));
        assert.equal(m.activeScene(), 'Main');
    } finally {
        m.destroy();
    }
});
