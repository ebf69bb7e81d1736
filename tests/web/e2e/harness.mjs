// What every end-to-end test of the page shares: the page folder served on
// 127.0.0.1, Debian's Chromium driven headless through playwright-core, and
// a page that fails its test on any request that leaves the folder, any
// Content-Security-Policy violation and any script error.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const pageDir = process.env.QUORIN_PAGE_DIR ?? path.resolve(here, '../../../build/web');

const contentTypes = {
    '.html': 'text/html; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.jpg': 'image/jpeg',
    '.png': 'image/png',
};

// A static host as plain as any: files by name, nothing else.
export function serveFolder(folder) {
    const server = http.createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        const file = path.join(folder, name === '/' ? 'index.html' : name);
        if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, {
            'Content-Type': contentTypes[path.extname(file)] ?? 'application/octet-stream',
        });
        fs.createReadStream(file).pipe(response);
    });
    return new Promise((resolve) => {
        server.listen(0, '127.0.0.1', () =>
            resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() }));
    });
}

export const chromiumArgs = [
    '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

export function launchChromium() {
    // playwright-core gives every launch a fresh, empty profile of its own.
    return chromium.launch({
        executablePath: process.env.QUORIN_CHROMIUM ?? '/usr/bin/chromium',
        args: chromiumArgs,
    });
}

// One server and one browser per test file; each test gets a page of its own.
export function usePage() {
    const shared = {};
    before(async () => {
        assert.ok(fs.existsSync(path.join(pageDir, 'index.html')),
                  `no page in ${pageDir}: run scripts/build-web.sh first`);
        shared.server = await serveFolder(pageDir);
        shared.browser = await launchChromium();
    });
    after(async () => {
        await shared.browser?.close();
        shared.server?.close();
    });

    // Opens the page and waits until the window takes input. `check` runs at
    // the end of the test: no stray request, CSP violation or script error.
    return async function openPage(t, contextOptions = {}) {
        const context = await shared.browser.newContext({
            viewport: { width: 640, height: 480 }, ...contextOptions,
        });
        const page = await context.newPage();
        const problems = [];
        const origin = new URL(shared.server.url).origin;
        await context.route('**/*', (route) => {
            const url = route.request().url();
            if (new URL(url).origin === origin) return route.continue();
            problems.push(`request outside the page's folder: ${url}`);
            return route.abort();
        });
        page.on('pageerror', (error) => problems.push(`script error: ${error.message}`));
        page.on('console', (message) => {
            if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
        });
        await page.addInitScript(() => {
            document.addEventListener('securitypolicyviolation', (event) =>
                console.error(`CSP violation: ${event.violatedDirective} ${event.blockedURI}`));
        });
        await page.goto(shared.server.url);
        await page.waitForSelector('html[data-ready="true"]');
        t.after(async () => {
            await context.close();
            assert.deepEqual(problems, [], 'the page stayed within its folder and ran cleanly');
        });
        return page;
    };
}

// The controls by role and accessible name, as assistive technology finds them.
export function controls(page) {
    return {
        volFactor: page.getByRole('textbox', { name: 'Volume Factor' }),
        width: page.getByRole('textbox', { name: 'Width in MM' }),
        material: page.getByRole('combobox', { name: 'Material' }),
        materialList: page.getByRole('listbox', { name: 'Material' }),
        calculate: page.getByRole('button', { name: 'Calculate' }),
        clearForm: page.getByRole('button', { name: 'Clear Form' }),
        result: page.getByRole('textbox', { name: 'Result' }),
        message: page.getByRole('alertdialog', { name: 'Quorin' }),
        about: page.getByRole('dialog', { name: 'About Quorin' }),
    };
}

// The box's text and selection as the user sees them.
export function boxState(locator) {
    return locator.evaluate((box) => ({
        text: box.value,
        selected: box.value.slice(box.selectionStart, box.selectionEnd),
        caret: box.selectionEnd,
    }));
}

// The material list's selected entry, by its text; null for none. The list
// need not be dropped down: its options keep their aria-selected state.
export async function selectedEntry(page) {
    const selected = page.getByRole('option', { selected: true, includeHidden: true });
    return (await selected.count()) === 0 ? null : selected.textContent();
}

// Puts the focus in a box and selects all of its text with the keyboard.
export async function selectAllIn(page, locator) {
    await locator.focus();
    await page.keyboard.press('End');
    await page.keyboard.press('Shift+Home');
}

// Types text into a box from scratch: all selected first, then key by key.
export async function typeInto(page, locator, text) {
    await selectAllIn(page, locator);
    if (text === '') await page.keyboard.press('Backspace');
    else await page.keyboard.type(text);
}
