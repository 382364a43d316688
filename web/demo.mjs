// The demo page: pick a game and a raster, see its stimulus figures, play, read the report.
// Query options (tests, kiosks): ?seed=N, ?settings=none (memory only) or a localStorage key,
// ?manual=1 (no animation loop: the caller steps), ?w=W&h=H (a fixed view size), ?audio=0.

import { createPeepster } from './peepster.mjs';

const $ = (id) => document.getElementById(id);
const query = new URLSearchParams(location.search);
const manual = query.get('manual') === '1';
const fixedSize = query.has('w') && query.has('h')
    ? [Number(query.get('w')), Number(query.get('h'))] : null;

const canvas = $('view');
const logLines = [];
const messages = [];
let stimulus = { pictures: {} };
let picture = 'thebigsquare_blackandred';

function log(line) {
    logLines.push(line);
    if (logLines.length > 200) logLines.shift();
    const el = $('log');
    el.textContent = logLines.join('\n');
    el.scrollTop = el.scrollHeight;
}

// The view's size in device pixels, from the stage's size on the page.
function stageSize() {
    if (fixedSize) return fixedSize;
    const r = $('stage').getBoundingClientRect();
    const dpr = Math.min(window.devicePixelRatio || 1, 2);
    return [Math.max(1, Math.round(r.width * dpr)), Math.max(1, Math.round(r.height * dpr))];
}

function config() {
    return {
        SceneTime: Math.max(1, Math.round(Number($('time').value) || 60)),
        SceneName: document.querySelector('input[name=scene]:checked').value,
        RasterTypeID: Number($('motion').value),
        RasterName: ($('blockette').checked ? 'blockette_' : '') + picture,
        RasterSpeed: Number($('speed').value),
    };
}

// The figures `peepster check-config` prints, for the choices on the page and this view.
function figuresText() {
    const c = config();
    const entry = stimulus.pictures[picture];
    if (!entry) return 'figures: not measured for this picture';
    const speed = c.RasterSpeed + 200;
    const scale = $('blockette').checked ? 0.5 : 1;
    const spiral = c.RasterTypeID >= 4;
    const [w, h] = stageSize();
    const pxPerUnit = Math.sqrt((w / 1024) * (h / 768));
    const lines = [];
    let hz;
    let period = null;
    if (spiral) {
        if (entry.arms == null) return 'this picture is not a spiral: nothing turns';
        hz = entry.arms * speed / 360;
        lines.push(`arms          ${entry.arms}`);
    } else {
        const p = c.RasterTypeID <= 1 ? entry.periodUpDown : entry.periodLeftRight;
        if (p == null) {
            lines.push('period        none: the picture does not change along the motion');
            hz = 0;
        } else {
            period = p * scale;
            hz = speed / period;
            lines.push(`period        ${period.toFixed(1)} canvas units along the motion (${(period * pxPerUnit).toFixed(1)} screen pixels at ${w}x${h})`);
        }
    }
    lines.push(`temporal      ${hz.toFixed(2)} cycles/s at a fixed point of the screen`);
    const ppi = Number($('ppi').value);
    const cm = Number($('distance').value);
    if (ppi > 0 && cm > 0 && !spiral) {
        const degPerPx = Math.atan((2.54 / ppi) / cm) * 180 / Math.PI;
        lines.push(`angular speed ${(speed * pxPerUnit * degPerPx).toFixed(1)} degrees of visual angle/s at the screen's centre`);
        if (period) lines.push(`spatial freq  ${(1 / (period * pxPerUnit * degPerPx)).toFixed(3)} cycles/degree at the screen's centre`);
    }
    if (hz > 3) {
        lines.push(`note          ${hz.toFixed(1)} light-dark cycles a second: above the common guideline of 3 flashes a second for flashing content (drifting patterns are held to a more lenient standard, but a full-screen, high-contrast pattern at this rate should be a conscious choice)`);
    }
    return lines.join('\n');
}

function showChoices() {
    $('speed-out').textContent = $('speed').value;
    $('figures').textContent = figuresText();
    const line = JSON.stringify(config());
    $('config-line').textContent =
        `const m = await createPeepster({ canvas, onMessage });\n` +
        `m.send('GameRoot', 'ReceiveGameConfigMessage', '${line}');`;
    if (!$('config-text').dataset.edited) $('config-text').value = line;
}

// The plain ground the module lays under a spiral (its arms are drawn over it), from the name.
function groundColour(name) {
    if (name.includes('_blackandwhite')) return '#fff';
    if (name.includes('_blue')) return '#00f';
    if (name.includes('_green')) return '#0f0';
    if (name.includes('_black')) return '#000';
    return '#fff';
}

function pictureButtons() {
    const box = $('pictures');
    for (const name of Object.keys(stimulus.pictures)) {
        const b = document.createElement('button');
        b.type = 'button';
        b.role = 'radio';
        b.title = name;
        b.dataset.picture = name;
        b.setAttribute('aria-checked', String(name === picture));
        const img = document.createElement('img');
        img.src = `pictures/${name}.svg`;
        img.alt = name;
        if (name.startsWith('spiral_')) img.style.background = groundColour(name);
        b.append(img);
        b.addEventListener('click', () => {
            picture = name;
            for (const other of box.children) other.setAttribute('aria-checked', String(other === b));
            // A spiral picture wants a turning motion, a pattern a sliding one.
            const spiral = name.startsWith('spiral_');
            const motion = Number($('motion').value);
            if (spiral !== (motion >= 4)) $('motion').value = spiral ? '4' : '2';
            showChoices();
        });
        box.append(b);
    }
}

function showReport(m) {
    const r = m.report();
    if (!r) return;
    $('report').textContent = JSON.stringify(r, null, 2);
    const body = $('games-table').tBodies[0];
    body.replaceChildren(...r.games.map((g, i) => {
        const tr = document.createElement('tr');
        for (const v of [i + 1, g.startedAt.toFixed(1), g.endedAt == null ? '—' : g.endedAt.toFixed(1),
            g.score, g.outcome + (g.level ? ` (level ${g.level})` : '')]) {
            const td = document.createElement('td');
            td.textContent = String(v);
            tr.append(td);
        }
        return tr;
    }));
    if (r.stimulus) {
        const s = r.stimulus;
        $('figures').textContent = figuresText() + `\nmeasured by the module: ${s.periodUnits != null
            ? `period ${s.periodUnits} units` : `${s.arms} arms`}, ${s.temporalHz} cycles/s`;
    }
}

async function main() {
    const settingsOption = query.get('settings');
    stimulus = await fetch('stimulus.json').then((r) => r.json()).catch(() => ({ pictures: {} }));
    pictureButtons();
    const [w, h] = stageSize();
    const m = await createPeepster({
        canvas, width: w, height: h,
        seed: Number(query.get('seed') ?? Date.now() % 1e9),
        settings: settingsOption === 'none' ? null : settingsOption || undefined,
        autoStart: !manual,
        audio: query.get('audio') !== '0',
        onLog: log,
        onMessage: (text) => {
            messages.push(text);
            log(`message: ${text}`);
            $('ended-message').textContent = text;
            $('ended').hidden = false;
            showReport(m);
            $('report-box').open = true;
        },
    });
    window.peepster = m;  // for the console and the browser tests
    window.peepsterMessages = messages;
    window.peepsterLog = logLines;
    $('loading').hidden = true;

    if (!fixedSize) {
        new ResizeObserver(() => {
            const [nw, nh] = stageSize();
            if (nw !== m.width || nh !== m.height) {
                m.resize(nw, nh);
                if (manual || m.paused) m.render();
                showChoices();
            }
        }).observe($('stage'));
    }

    $('settings').addEventListener('input', (e) => {
        if (e.target.id === 'bot') m.setBot(e.target.checked);
        showChoices();
    });
    $('settings').addEventListener('submit', (e) => {
        e.preventDefault();
        $('ended').hidden = true;
        m.configure(config());
        canvas.focus({ preventScroll: true });
        if (innerWidth < innerHeight) $('stage').scrollIntoView({ block: 'start' });
    });
    $('stop').addEventListener('click', () => m.keyDown(1));
    $('ended-close').addEventListener('click', () => { $('ended').hidden = true; });
    $('config-text').addEventListener('input', (e) => { e.target.dataset.edited = '1'; });
    $('send-text').addEventListener('click', () => m.send('GameRoot', 'ReceiveGameConfigMessage', $('config-text').value));

    setInterval(() => {
        $('scene').textContent = m.activeScene() || '—';
        const r = m.report();
        if (r && r.configuration && !r.ended) {
            const left = Math.max(0, r.configuredSeconds - r.trainedSeconds);
            $('countdown').textContent = `${Math.floor(left / 60)}:${String(Math.floor(left % 60)).padStart(2, '0')}`;
            if ($('report-box').open) showReport(m);
        } else {
            $('countdown').textContent = '';
        }
    }, 500);
    showChoices();
    window.peepsterReady = true;
}

main().catch((e) => {
    $('loading').textContent = `the module did not start: ${e.message ?? e}`;
    console.error(e);
});
