// What every end-to-end test of the page shares: the page folder served on
// 127.0.0.1, a browser of the engine QUORIN_ENGINE names (chromium, firefox
// or webkit; drivers.mjs), and a page that fails its test on any request
// that leaves the folder, any Content-Security-Policy violation and any
// script error.
//
// Scenarios reach the page through the same few calls in every engine:
// controls found by role and accessible name or by text, as assistive
// technology finds them (page.getByRole, page.getByText, locator.*), real
// key strokes and mouse presses (page.keyboard, page.mouse), and scripts
// run in the page (page.evaluate, locator.evaluate; page.evaluate also runs
// a script's source given as a string). Where an engine's
// driver cannot do something, `cannot(t, what)` skips that part, saying so.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launch, limits } from './drivers.mjs';

export { chromiumArgs, launchChromium } from './drivers.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const pageDir = process.env.QUORIN_PAGE_DIR ?? path.resolve(here, '../../../build/web');
export const engine = process.env.QUORIN_ENGINE ?? 'chromium';

const contentTypes = {
    '.html': 'text/html; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.wasm': 'application/wasm',
    '.jpg': 'image/jpeg',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
};

// Collects, from the page's first script on, what a test must not see:
// script errors, policy violations and console errors; and how the page was
// shown (pageshow's persisted flag, one entry per showing).
export const probeName = '/quorin-test-probe.js';
const probe = `(() => {
    const problems = window.quorinTestProblems = [];
    window.quorinTestShows = [];
    addEventListener('error', (event) => problems.push('script error: ' + event.message));
    addEventListener('unhandledrejection', (event) => problems.push('script error: ' + event.reason));
    document.addEventListener('securitypolicyviolation', (event) =>
        problems.push('CSP violation: ' + event.violatedDirective + ' ' + event.blockedURI));
    const error = console.error;
    console.error = (...args) => { problems.push('console error: ' + args.join(' ')); error.apply(console, args); };
    addEventListener('pageshow', (event) => window.quorinTestShows.push(event.persisted));
})();
`;

// A static host as plain as any: files by name, nothing else. With `withProbe`
// the page's HTML loads the test probe first, and `beforePage` (a script's
// source) runs in the probe before anything of the page's own; `types` gives
// other content types by file extension, as some hosts send them; `headers`
// go with every answer (Cache-Control: no-store); `answers` answers a file
// by name in a way of its own, `answers['/model.wasm'](response, file)`
// (a fault of the host's), with `file` the path of the folder's own.
export function serveFolder(folder, { withProbe = false, beforePage = '', types = {}, headers = {},
                                      answers = {} } = {}) {
    const server = http.createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        for (const [header, value] of Object.entries(headers)) response.setHeader(header, value);
        if (withProbe && name === probeName) {
            response.writeHead(200, { 'Content-Type': contentTypes['.js'] })
                .end(`${probe}${beforePage}\n`);
            return;
        }
        if (answers[name]) {
            answers[name](response, path.join(folder, name));
            return;
        }
        if (name === '/elsewhere.html') {
            // Another address for the back button to come back from.
            response.writeHead(200, { 'Content-Type': contentTypes['.html'] })
                .end('<!DOCTYPE html><title>Elsewhere</title><p>Elsewhere</p>');
            return;
        }
        const file = path.join(folder, name === '/' ? 'index.html' : name);
        if (!file.startsWith(folder) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
            response.writeHead(404).end();
            return;
        }
        const type = types[path.extname(file)] ?? contentTypes[path.extname(file)] ??
            'application/octet-stream';
        response.writeHead(200, { 'Content-Type': type });
        if (withProbe && path.extname(file) === '.html') {
            response.end(fs.readFileSync(file, 'utf8')
                .replace('<head>', `<head>\n<script src="${probeName}"></script>`));
        } else {
            fs.createReadStream(file).pipe(response);
        }
    });
    return new Promise((resolve) => {
        server.listen(0, '127.0.0.1', () =>
            resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() }));
    });
}

// Skips the test (or subtest) `t` where this engine's driver cannot do
// `what`, with the reason shown in the test's report; true when skipped.
export function cannot(t, what) {
    const reason = limits[engine]?.[what];
    if (!reason) return false;
    t.skip(`${engine}: ${reason}`);
    return true;
}

// ---- Finding controls in the page ------------------------------------------------

// Runs in the page: the elements a chain of steps finds, in document order.
// Roles and names by the rules the page's own markup needs: explicit roles,
// the implicit roles of its elements, and names from aria-labelledby,
// aria-label, alt or the text.
function findInPage(steps) {
    const normal = (text) => (text ?? '').replace(/\s+/g, ' ').trim();
    const hidden = (element) => {
        for (let node = element; node && node.nodeType === 1; node = node.parentElement) {
            if (node.getAttribute('aria-hidden') === 'true' || node.hidden) return true;
            if (getComputedStyle(node).display === 'none') return true;
        }
        return getComputedStyle(element).visibility === 'hidden';
    };
    const implicitRoles = {
        BUTTON: 'button', DIALOG: 'dialog', TEXTAREA: 'textbox', UL: 'list', OL: 'list',
        LI: 'listitem', MAIN: 'main', P: 'paragraph', SELECT: 'combobox',
    };
    const roleOf = (element) => {
        const explicit = element.getAttribute('role');
        if (explicit) return explicit.split(' ')[0];
        switch (element.tagName) {
            case 'INPUT':
                return ['button', 'submit', 'reset'].includes(element.type) ? 'button'
                    : ['text', 'search', 'email', 'tel', 'url'].includes(element.type) ? 'textbox' : null;
            case 'A': return element.hasAttribute('href') ? 'link' : null;
            case 'IMG': return element.getAttribute('alt') === '' ? 'presentation' : 'img';
            default: return implicitRoles[element.tagName] ?? (/^H[1-6]$/.test(element.tagName) ? 'heading' : null);
        }
    };
    const nameOf = (element) => {
        const labelledBy = element.getAttribute('aria-labelledby');
        if (labelledBy) {
            return normal(labelledBy.split(/\s+/)
                .map((id) => document.getElementById(id)?.textContent ?? '').join(' '));
        }
        if (element.hasAttribute('aria-label')) return normal(element.getAttribute('aria-label'));
        if (element.tagName === 'IMG') return normal(element.getAttribute('alt'));
        if (element.labels?.length) return normal([...element.labels].map((l) => l.textContent).join(' '));
        if (element.tagName === 'INPUT') return '';
        return normal(element.textContent);
    };
    const matches = (text, wanted, exact) => exact ? text === wanted
        : text.toLowerCase().includes(wanted.toLowerCase());
    const below = (root) => [...(root === document ? document.body : root).querySelectorAll('*')];

    let scope = [document];
    for (const step of steps) {
        const found = new Set();
        for (const root of scope) {
            if (step.css) {
                for (const element of root.querySelectorAll(step.css)) found.add(element);
            } else if (step.role) {
                for (const element of below(root)) {
                    if (roleOf(element) !== step.role) continue;
                    if (!step.includeHidden && hidden(element)) continue;
                    if (step.name !== undefined && !matches(nameOf(element), step.name, step.exact)) continue;
                    if (step.selected !== undefined &&
                        (element.getAttribute('aria-selected') === 'true') !== step.selected) continue;
                    found.add(element);
                }
            } else if (step.text !== undefined) {
                const hits = below(root).filter((element) => !['SCRIPT', 'STYLE'].includes(element.tagName) &&
                    matches(normal(element.textContent), step.text, step.exact));
                // The innermost elements that hold the text, as a reader finds it.
                for (const element of hits)
                    if (!hits.some((other) => other !== element && element.contains(other))) found.add(element);
            }
        }
        scope = [...found];
    }
    return scope;
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const timeout = 10000;

// Runs `fn` in the page; values come back through JSON, undefined included.
function pageCall(raw, fn, ...args) {
    const source = `(async () => { try { return JSON.stringify({ value: await (${fn})(`
        + `${args.map((arg) => JSON.stringify(arg) ?? 'undefined').join(', ')}) }); }`
        + ` catch (error) { return JSON.stringify({ error: String(error && error.stack || error) }); } })()`;
    return raw.evaluate(source).then((text) => {
        const result = JSON.parse(text);
        if ('error' in result) throw new Error(`in the page: ${result.error}`);
        return result.value;
    });
}

class Locator {
    constructor(page, steps) {
        this.page = page;
        this.steps = steps;
    }

    getByRole(role, options = {}) {
        return new Locator(this.page, [...this.steps, { role, ...options }]);
    }

    getByText(text, options = {}) {
        return new Locator(this.page, [...this.steps, { text, ...options }]);
    }

    locator(css) {
        return new Locator(this.page, [...this.steps, { css }]);
    }

    toString() {
        return JSON.stringify(this.steps);
    }

    // Runs `fn(element, arg)` on the one element found, or on null where
    // there is none; more than one is the scenario's mistake.
    async #withElement(fn, arg) {
        const found = `(steps, arg) => { const all = (${findInPage})(steps);`
            + ` if (all.length > 1) throw new Error(all.length + ' elements for ' + JSON.stringify(steps));`
            + ` return (${fn})(all[0] ?? null, arg); }`;
        return pageCall(this.page.raw, found, this.steps, arg);
    }

    // As #withElement, once the element is there (and visible, for what a
    // user's hand needs).
    async #onElement(fn, arg, { visible = true } = {}) {
        await this.waitFor({ state: visible ? 'visible' : 'attached' });
        return this.#withElement(fn, arg);
    }

    count() {
        return pageCall(this.page.raw, `(steps) => (${findInPage})(steps).length`, this.steps);
    }

    async waitFor({ state = 'visible' } = {}) {
        const deadline = Date.now() + timeout;
        for (;;) {
            const now = await this.#withElement((element) => {
                if (!element) return 'detached';
                const box = element.getBoundingClientRect();
                const style = getComputedStyle(element);
                return box.width > 0 && box.height > 0 && style.visibility !== 'hidden' ? 'visible' : 'hidden';
            });
            const done = state === now || (state === 'attached' && now !== 'detached')
                || (state === 'hidden' && now === 'detached');
            if (done) {
                // What the change queued runs first (a closed dialog hands
                // the focus back in a task of its own); a page that runs no
                // scripts runs no timer either.
                if (this.page.scripts)
                    await pageCall(this.page.raw, () => new Promise((resolve) => setTimeout(resolve, 0)));
                return;
            }
            if (Date.now() > deadline) throw new Error(`${this} stayed ${now}, not ${state}`);
            await pause(50);
        }
    }

    evaluate(fn, arg) {
        return this.#onElement(fn, arg, { visible: false });
    }

    isVisible() {
        return this.#withElement((element) => {
            if (!element) return false;
            const box = element.getBoundingClientRect();
            return box.width > 0 && box.height > 0 && getComputedStyle(element).visibility !== 'hidden';
        });
    }

    inputValue() {
        return this.evaluate((element) => element.value);
    }

    textContent() {
        return this.evaluate((element) => element.textContent);
    }

    getAttribute(name) {
        return this.evaluate((element, attribute) => element.getAttribute(attribute), name);
    }

    focus() {
        return this.evaluate((element) => element.focus());
    }

    // Programmatic, as playwright's fill: the text replaces the value and
    // the box hears an input event.
    fill(text) {
        return this.#onElement((element, value) => {
            element.focus();
            element.value = value;
            element.dispatchEvent(new Event('input', { bubbles: true }));
        }, text);
    }

    scrollIntoViewIfNeeded() {
        return this.evaluate((element) => element.scrollIntoView({ block: 'nearest' }));
    }

    boundingBox() {
        return this.#onElement((element) => {
            const box = element.getBoundingClientRect();
            return { x: box.x, y: box.y, width: box.width, height: box.height };
        }, undefined, { visible: false });
    }

    // Where the user's pointer goes: `position` within the element, or its middle.
    async #point(position) {
        await this.scrollIntoViewIfNeeded();
        const box = await this.#onElement((element) => {
            const rect = element.getBoundingClientRect();
            return { x: rect.x, y: rect.y, width: rect.width, height: rect.height };
        });
        return position ? { x: box.x + position.x, y: box.y + position.y }
            : { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    }

    async click({ position } = {}) {
        const { x, y } = await this.#point(position);
        await this.page.mouse.click(x, y);
    }

    async hover() {
        const { x, y } = await this.#point();
        await this.page.mouse.move(x, y);
    }

    async tap() {
        const { x, y } = await this.#point();
        if (!this.page.raw.tap) throw new Error(`${engine}: no touch input`);
        await this.page.raw.tap(x, y);
    }

    async dragTo(target, { targetPosition } = {}) {
        const from = await this.#point();
        const to = await target.#point(targetPosition);
        await this.page.mouse.move(from.x, from.y);
        await this.page.mouse.down();
        await this.page.mouse.move(to.x, to.y, { steps: 5 });
        await this.page.mouse.up();
    }
}

class Page {
    constructor(raw, viewport) {
        this.raw = raw;
        this.viewport = viewport;
        // Whether the browser runs the page's scripts.
        this.scripts = true;
        this.position = { x: 0, y: 0 };
        const keyboard = {
            press: (keys) => raw.press(keys),
            down: (key) => raw.keyDown(key),
            up: (key) => raw.keyUp(key),
            type: (text) => raw.type(text),
            insertText: (text) => {
                if (!raw.insertText) throw new Error(`${engine}: no text without key strokes`);
                return raw.insertText(text);
            },
        };
        const mouse = {
            move: async (x, y, { steps = 1 } = {}) => {
                const from = this.position;
                for (let i = 1; i <= steps; ++i) {
                    await raw.mouseMove(from.x + (x - from.x) * i / steps, from.y + (y - from.y) * i / steps);
                }
                this.position = { x, y };
            },
            down: () => raw.mouseDown(),
            up: () => raw.mouseUp(),
            click: async (x, y) => {
                await mouse.move(x, y);
                await raw.mouseDown();
                await raw.mouseUp();
            },
        };
        this.keyboard = keyboard;
        this.mouse = mouse;
        this.clipboard = raw.clipboardApi === false ? this.#clipboardByKeys() : {
            read: () => this.evaluate(() => navigator.clipboard.readText()),
            write: (text) => this.evaluate((written) => navigator.clipboard.writeText(written), text),
        };
    }

    // Where the page may not use navigator.clipboard, the clipboard is read
    // and written as a user would: Ctrl+V and Ctrl+C in a scratch box of the
    // test's own, the focus and selection then put back where they were.
    #clipboardByKeys() {
        const inScratch = async (text, keys) => {
            await this.evaluate((value) => {
                const box = document.createElement('textarea');
                box.id = 'quorin-test-scratch';
                Object.assign(box.style, { position: 'fixed', left: '0', bottom: '0', width: '40px' });
                window.quorinTestFocus = [document.activeElement, document.activeElement?.selectionStart,
                                          document.activeElement?.selectionEnd];
                document.body.append(box);
                box.value = value;
                box.focus();
                box.select();
            }, text);
            await this.keyboard.press(keys);
            return this.evaluate(() => {
                const box = document.getElementById('quorin-test-scratch');
                const [element, start, end] = window.quorinTestFocus;
                box.remove();
                element?.focus();
                if (start !== undefined && start !== null) element.setSelectionRange(start, end);
                return box.value;
            });
        };
        return {
            read: () => inScratch('', 'Control+v'),
            write: async (text) => { await inScratch(text, 'Control+c'); },
        };
    }

    getByRole(role, options) {
        return new Locator(this, []).getByRole(role, options);
    }

    getByText(text, options) {
        return new Locator(this, []).getByText(text, options);
    }

    locator(css) {
        return new Locator(this, [{ css }]);
    }

    // A function runs with `arg` and gives its value back; a string is a
    // script of its own (a library's source), run for its effect.
    async evaluate(fn, arg) {
        if (typeof fn === 'string') {
            await this.raw.script(fn);
            return undefined;
        }
        return pageCall(this.raw, fn, arg);
    }

    title() {
        return this.evaluate(() => document.title);
    }

    viewportSize() {
        return this.viewport;
    }

    async waitForSelector(css) {
        await this.locator(css).waitFor({ state: 'attached' });
    }

    async goto(url) {
        await this.raw.goto(url);
    }

    // The network cut (true) or back; only where `cannot(t, 'offline')` is false.
    async setOffline(offline) {
        await this.raw.setOffline(offline);
    }

    // The same address again, as a reload does, and the window ready.
    async reload() {
        await this.raw.goto(this.url);
        await this.waitForSelector('html[data-ready="true"]');
    }

    // Back in the history, and the page there shown again.
    async goBack() {
        const before = await this.evaluate(() => location.href);
        await this.raw.back();
        const deadline = Date.now() + timeout;
        for (;;) {
            // While the browser is between pages, a script may find none.
            const now = await this.evaluate(() => document.readyState === 'complete' && location.href)
                .catch(() => null);
            if (now && now !== before) return;
            if (Date.now() > deadline) throw new Error(`Back did not leave ${before}`);
            await pause(50);
        }
    }

    screenshot(file) {
        return this.raw.screenshot(file);
    }

    // One character composed by an input method and committed: GTK's own
    // (Ctrl+Shift+U, the code point, Space) where the driver presses X keys,
    // Chromium's IME interface otherwise; only where `cannot(t,
    // 'composition')` is false.
    async compose(character) {
        if (this.raw.xKeys) {
            await this.xKeys(['ctrl+shift+u', ...character.codePointAt(0).toString(16), 'space']);
        } else {
            await this.raw.compose(character);
            await pageCall(this.raw, () => new Promise((resolve) => setTimeout(resolve, 0)));
        }
    }

    // Key presses on the X server by their X names ('dead_acute', 'e',
    // 'ctrl+shift+u'); only where `cannot(t, 'x-keys')` is false.
    async xKeys(keys, layout) {
        await this.raw.xKeys(keys, layout);
        await pageCall(this.raw, () => new Promise((resolve) => setTimeout(resolve, 0)));
    }
}

// The browsers of this test file, one per locale, started when first needed.
function browsers() {
    const started = new Map();
    return {
        get(locale, hasTouch) {
            // Chromium takes the languages and touch per page: one browser
            // does for all; Firefox takes touch when it starts.
            const languages = locale ?? 'en-US';
            const touch = engine === 'firefox' && Boolean(hasTouch);
            const key = engine === 'chromium' ? '' : `${languages}${touch ? ' touch' : ''}`;
            if (!started.has(key)) started.set(key, launch(engine, { locale: languages, touch }));
            return started.get(key);
        },
        async close() {
            for (const browser of new Set(started.values())) await (await browser).close();
        },
    };
}

// One server per test file; each test gets a page of its own. Options as
// playwright's browser contexts take them: viewport, locale, permissions,
// deviceScaleFactor, isMobile, hasTouch.
export function usePage() {
    const shared = {};
    before(async () => {
        assert.ok(fs.existsSync(path.join(pageDir, 'index.html')),
                  `no page in ${pageDir}: run scripts/build-web.sh first`);
        shared.server = await serveFolder(pageDir, { withProbe: true });
        shared.browsers = browsers();
    });
    after(async () => {
        await shared.browsers?.close();
        shared.server?.close();
    });

    // Opens the page and waits until the window takes input (with `started:
    // false`, only until the address is loaded). At the end of the test: no
    // stray request, CSP violation or script error. With `javaScript: false`
    // the browser runs none of the page's scripts, the test probe's neither;
    // only where `cannot(t, 'no-scripts')` is false.
    return async function openPage(t, options = {}) {
        const viewport = options.viewport ?? { width: 640, height: 480 };
        const browser = await shared.browsers.get(options.locale, options.hasTouch);
        options = { locale: 'en-US', ...options };
        // `url`: a page served by the test itself, from a folder of its own.
        const url = options.url ?? shared.server.url;
        const origin = new URL(url).origin;
        const raw = await browser.newPage({ ...options, viewport }, origin);
        const page = new Page(raw, viewport);
        page.url = url;
        page.scripts = options.javaScript !== false;
        t.after(async () => {
            let problems = [];
            try {
                problems = await page.evaluate((scripts) => [
                    ...(window.quorinTestProblems ?? (scripts ? ['the test probe never ran'] : [])),
                    ...performance.getEntriesByType('resource')
                        .filter((entry) => new URL(entry.name).origin !== location.origin)
                        .map((entry) => `request outside the page's folder: ${entry.name}`),
                ], page.scripts);
            } catch (error) {
                problems.push(`the page could not be read at the end: ${error.message}`);
            }
            if (process.env.QUORIN_SCREENSHOTS) {
                fs.mkdirSync(process.env.QUORIN_SCREENSHOTS, { recursive: true });
                const name = `${engine}-${t.name}`.replace(/[^\w.-]+/g, '_').slice(0, 120);
                await page.screenshot(path.join(process.env.QUORIN_SCREENSHOTS, `${name}.png`));
            }
            await raw.close();
            assert.deepEqual([...raw.outside, ...problems], [], 'the page stayed within its folder and ran cleanly');
        });
        // `network`: {latency, throughput} for the whole visit; only where
        // `cannot(t, 'slow-network')` is false.
        if (options.network) await raw.slowNetwork(options.network);
        const loading = page.goto(url);
        // `whileLoading(page)`: what a user does while the page loads.
        if (options.whileLoading) await options.whileLoading(page);
        await loading;
        if (options.started !== false) await page.waitForSelector('html[data-ready="true"]');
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
// The names of the controls the focus visits, from where it is, over
// `presses` presses of Tab (the first name is where it starts).
export async function tabOrder(page, presses = 6) {
    const focusedName = () => page.evaluate(() =>
        document.activeElement.getAttribute('aria-label') ?? document.activeElement.textContent);
    const order = [await focusedName()];
    for (let i = 0; i < presses; ++i) {
        await page.keyboard.press('Tab');
        order.push(await focusedName());
    }
    return order;
}

export async function typeInto(page, locator, text) {
    await selectAllIn(page, locator);
    if (text === '') await page.keyboard.press('Backspace');
    else await page.keyboard.type(text);
}
