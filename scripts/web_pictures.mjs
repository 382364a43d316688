// The README's pictures of the demo page (docs/web_phone.png at 412x915, docs/web_desktop.png at
// 1280x720), in headless Chromium, from `make web`'s build/web:
//   node scripts/web_pictures.mjs
// A Skyhop run with the autopilot on a turning spiral; the page steps the module itself (manual
// mode) so the pictures come out the same every time.

import { join } from 'node:path';

import { openDemo, root, startBrowser, stepFrames } from '../tests/web/support.mjs';

const shots = [
    { file: 'web_phone.png', viewport: { width: 412, height: 915 }, touch: true, scene: 'Skyhop',
        picture: 'spiral_blue', motion: '4', seconds: 6 },
    { file: 'web_desktop.png', viewport: { width: 1280, height: 720 }, touch: false, scene: 'Flapwing',
        picture: 'checker_redandyellow', motion: '2', seconds: 5 },
];

for (const shot of shots) {
    const browser = await startBrowser({ viewport: shot.viewport, hasTouch: shot.touch, isMobile: shot.touch,
        deviceScaleFactor: 1 });
    try {
        const page = await openDemo(browser, { manual: 1, seed: 3, settings: 'none', audio: 0 });
        await page.check(`input[name=scene][value=${shot.scene}]`);
        await page.click(`#pictures button[title=${shot.picture}]`);
        await page.selectOption('#motion', shot.motion);
        await page.check('#bot');
        await page.click('#start');
        await stepFrames(page, shot.seconds * 60);
        await page.waitForFunction((scene) => document.getElementById('scene').textContent === scene, shot.scene);
        await page.evaluate(() => {
            window.peepster.render();
            document.getElementById('panel').scrollTop = 0;
            window.scrollTo(0, 0);
        });
        await page.screenshot({ path: join(root, 'docs', shot.file) });
        console.log(`docs/${shot.file}`);
    } finally {
        await browser.close();
    }
}
