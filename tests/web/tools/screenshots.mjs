// Screenshots of the page in headless Chromium, for a look beside the
// desktop window's: the main window at 1x and 2x device scale, the About
// window, both messages, and a phone-sized screen.
//
//   node tests/web/tools/screenshots.mjs [folder]     (default build/web-shots)
import fs from 'node:fs';
import path from 'node:path';
import { launchChromium, pageDir, serveFolder } from '../e2e/harness.mjs';

const folder = path.resolve(process.argv[2] ?? path.join(pageDir, '..', 'web-shots'));
fs.mkdirSync(folder, { recursive: true });
const server = await serveFolder(pageDir);
const browser = await launchChromium();

async function open(options) {
    const context = await browser.newContext(options);
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForSelector('html[data-ready="true"]');
    return page;
}

async function typeExample(page) {
    await page.keyboard.type('.300');
    await page.keyboard.press('Tab');
    await page.keyboard.type('8');
    await page.keyboard.press('Tab');
    await page.keyboard.type('qu');
}

const shots = [];
// The desktop's client area with the menu bar is 399 x 145 pixels; a
// screen narrower than 411 pixels gets the phone's layout, so the shot is
// taken on a screen of 411 and cut to the window.
const windowClip = { x: 0, y: 0, width: 399, height: 145 };
for (const scale of [1, 2]) {
    const page = await open({ viewport: { width: 411, height: 145 }, deviceScaleFactor: scale });
    await page.screenshot({ path: path.join(folder, `main-${scale}x.png`), clip: windowClip });
    await typeExample(page);
    await page.getByRole('button', { name: 'Calculate' }).click();
    await page.screenshot({ path: path.join(folder, `main-quartz-${scale}x.png`), clip: windowClip });
    shots.push(`main-${scale}x.png`, `main-quartz-${scale}x.png`);
    await page.context().close();
}

{
    const page = await open({ viewport: { width: 640, height: 480 } });
    await page.getByRole('combobox', { name: 'Material' }).focus();
    await page.keyboard.press('End');
    await page.keyboard.press('Shift+Home');
    await page.keyboard.type('qu');
    await page.keyboard.press('Alt+ArrowDown');
    await page.screenshot({ path: path.join(folder, 'list.png') });
    await page.keyboard.press('Escape');
    await page.keyboard.press('Alt+h');
    await page.screenshot({ path: path.join(folder, 'menu.png') });
    await page.keyboard.press('a');
    await page.screenshot({ path: path.join(folder, 'about.png') });
    await page.getByRole('button', { name: 'Close', exact: true }).click();
    await page.getByRole('textbox', { name: 'Width in MM' }).focus();
    await page.keyboard.type('8');
    await page.getByRole('button', { name: 'Calculate' }).click();
    await page.screenshot({ path: path.join(folder, 'invalid-gravity.png') });
    await page.keyboard.press('Enter');
    await page.getByRole('textbox', { name: 'Width in MM' }).focus();
    await page.keyboard.type('9'.repeat(110));
    await page.getByRole('combobox', { name: 'Material' }).focus();
    await page.keyboard.press('End');
    await page.keyboard.press('Shift+Home');
    await page.keyboard.type('2.5');
    await page.getByRole('button', { name: 'Calculate' }).click();
    await page.screenshot({ path: path.join(folder, 'error-report.png') });
    shots.push('list.png', 'menu.png', 'about.png', 'invalid-gravity.png', 'error-report.png');
    await page.context().close();
}

{
    const page = await open({
        viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
    });
    await typeExample(page);
    await page.getByRole('button', { name: 'Calculate' }).tap();
    await page.screenshot({ path: path.join(folder, 'phone.png') });
    await page.getByRole('menuitem', { name: 'Help' }).tap();
    await page.getByRole('menuitem', { name: 'About' }).tap();
    await page.screenshot({ path: path.join(folder, 'phone-about.png') });
    shots.push('phone.png', 'phone-about.png');
    await page.context().close();
}

await browser.close();
server.close();
console.log(`${shots.length} screenshots in ${folder}: ${shots.join(', ')}`);
