// Screenshots of two builds of the page in the same states, compared pixel
// by pixel with ImageMagick's `compare`: on desktop-sized screens (411 px,
// the narrowest that keeps the desktop's window, 640 and 1280 px) a change of
// style must leave every pixel as it was; the phone's shots are only taken,
// for a look. Prints the differing pixels of each pair.
//
//   node tests/web/tools/compare-shots.mjs OLD_PAGE_DIR [NEW_PAGE_DIR] [OUT_DIR]
//
// A box's caret blinks: a few pixels of a shot with the focus in a box
// (main) can differ between two runs of the same build.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { launchChromium, pageDir, serveFolder } from '../e2e/harness.mjs';

const [oldDir, newDir = pageDir, out = path.join(pageDir, '..', 'web-compare')] = process.argv.slice(2);
if (!oldDir) throw new Error('usage: compare-shots.mjs OLD_PAGE_DIR [NEW_PAGE_DIR] [OUT_DIR]');

const screens = [
    ['411', { viewport: { width: 411, height: 300 } }],
    ['640', { viewport: { width: 640, height: 480 } }],
    ['1280', { viewport: { width: 1280, height: 800 } }],
    ['phone-375', { viewport: { width: 375, height: 667 }, isMobile: true, hasTouch: true }],
];

const selectAll = async (page, id) => {
    await page.locator(`#${id}`).focus();
    await page.keyboard.press('End');
    await page.keyboard.press('Shift+Home');
};
const states = {
    main: async () => {},
    quartz: async (page) => {
        await page.keyboard.type('.300');
        await page.keyboard.press('Tab');
        await page.keyboard.type('8');
        await selectAll(page, 'MaterialEdit');
        await page.keyboard.type('qu');
        await page.locator('#Calculate').click();
    },
    list: async (page) => {
        await selectAll(page, 'MaterialEdit');
        await page.keyboard.type('qu');
        await page.keyboard.press('Alt+ArrowDown');
    },
    menu: async (page) => page.keyboard.press('Alt+h'),
    about: async (page) => {
        await page.keyboard.press('Alt+h');
        await page.keyboard.press('a');
    },
    message: async (page) => {
        await page.locator('#Width').focus();
        await page.keyboard.type('8');
        await page.locator('#Calculate').click();
    },
    'error-report': async (page) => {
        await page.locator('#Width').focus();
        await page.keyboard.type('9'.repeat(110));
        await selectAll(page, 'MaterialEdit');
        await page.keyboard.type('2.5');
        await page.locator('#Calculate').click();
    },
};

const browser = await launchChromium();
async function shoot(folder, label) {
    const server = await serveFolder(path.resolve(folder));
    fs.mkdirSync(path.join(out, label), { recursive: true });
    for (const [screen, options] of screens) {
        for (const [state, reach] of Object.entries(states)) {
            const context = await browser.newContext(options);
            const page = await context.newPage();
            await page.goto(server.url);
            await page.waitForSelector('html[data-ready="true"]');
            await reach(page);
            await page.waitForTimeout(200);
            await page.screenshot({ path: path.join(out, label, `${screen}-${state}.png`),
                                    fullPage: screen.startsWith('phone') });
            await context.close();
        }
    }
    server.close();
}
await shoot(oldDir, 'old');
await shoot(newDir, 'new');
await browser.close();

for (const name of fs.readdirSync(path.join(out, 'old')).sort()) {
    if (name.startsWith('phone')) continue;
    let pixels;
    try {
        // compare exits with 1 when the pictures differ, and prints the count on stderr.
        execFileSync('compare', ['-metric', 'AE', path.join(out, 'old', name), path.join(out, 'new', name),
                                 path.join(out, `diff-${name}`)], { stdio: ['ignore', 'ignore', 'pipe'] });
        pixels = '0';
    } catch (error) {
        pixels = error.stderr?.toString().trim() || `compare failed: ${error.message}`;
    }
    console.log(`${name.padEnd(24)} ${pixels} pixels differ`);
}
console.log(`shots in ${out}/old, ${out}/new`);
