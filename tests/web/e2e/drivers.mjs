// The three browser engines behind one small interface, so that every
// scenario is written once:
//   chromium  Debian's chromium through playwright-core (CDP)
//   firefox   Debian's firefox-esr through puppeteer-core (WebDriver BiDi)
//   webkit    WebKitGTK's MiniBrowser through WebKitWebDriver and
//             selenium-webdriver, on an X server of its own (Xvfb)
//
// A browser opens pages; a page does no more than a user's hands and a
// script console: go to an address and back, run a script, press and
// release keys, move and press the mouse, tap, cut the network, take a
// screenshot. Finding
// controls and waiting for them is the harness's own, the same in every
// engine.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export const engines = ['chromium', 'firefox', 'webkit'];

// What a driver cannot do, by engine, with the reason a scenario reports
// when it skips the part that needs it.
export const limits = {
    webkit: {
        'insert-text': 'WebKitWebDriver cannot hand the page text without key strokes',
        'touch': 'WebKitWebDriver has no touch input',
        'drag': "WebKitWebDriver's pointer actions start no drag and drop",
        'narrow-screen': "MiniBrowser's window is never narrower than its tool bar (447 px of page), "
            + 'so no screen narrower than the window (411 px) can be had',
        'installability': 'only Chromium tells a driver whether a page is installable '
            + '(Page.getInstallabilityErrors); WebKitWebDriver has no such report',
        'offline': 'WebKitWebDriver cannot cut the network under a page',
        'response-source': 'WebKitWebDriver reports no network responses',
        'slow-network': 'WebKitWebDriver cannot slow the network under a page',
    },
    firefox: {
        'x-keys': 'headless Firefox takes no X key presses, so no dead key or input method reaches it',
        'composition': 'puppeteer over WebDriver BiDi has no input-method composition, and headless '
            + 'Firefox takes no X key presses',
        'insert-text': "puppeteer hands Firefox text without key strokes only through the page's "
            + 'own execCommand, one character at a time: no input method does that',
        'drag': "puppeteer's mouse over WebDriver BiDi starts no drag and drop in Firefox",
        'installability': 'only Chromium tells a driver whether a page is installable '
            + '(Page.getInstallabilityErrors); Firefox installs no web apps',
        'response-source': 'puppeteer over WebDriver BiDi does not tell a response from the '
            + 'network from one a service worker gave',
        'slow-network': 'puppeteer over WebDriver BiDi cannot slow the network under a page',
        'no-scripts': "this Firefox's WebDriver BiDi has no emulation.setScriptingEnabled, and with "
            + 'javascript.enabled off for the whole browser no call of puppeteer into the page returns',
    },
    chromium: {
        'x-keys': 'headless Chromium takes no X key presses, so no dead key or input method reaches it',
    },
};

// Playwright's key names, as the scenarios write them, split at '+' into
// modifiers and the key.
export function splitKeys(combination) {
    if (combination === '+' || !combination.includes('+')) return [combination];
    const parts = combination.split('+');
    if (parts.at(-1) === '') parts.splice(-2, 2, '+');
    return parts;
}

// ---- Chromium: playwright-core --------------------------------------------------

export const chromiumArgs = [
    '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

export async function launchChromium() {
    const { chromium } = await import('playwright-core');
    // playwright-core gives every launch a fresh, empty profile of its own.
    return chromium.launch({
        executablePath: process.env.QUORIN_CHROMIUM ?? '/usr/bin/chromium',
        args: chromiumArgs,
    });
}

async function chromiumBrowser() {
    const browser = await launchChromium();
    return {
        async newPage(options, origin) {
            const context = await browser.newContext({
                viewport: options.viewport,
                locale: options.locale,
                permissions: options.permissions,
                deviceScaleFactor: options.deviceScaleFactor,
                isMobile: options.isMobile,
                hasTouch: options.hasTouch,
                javaScriptEnabled: options.javaScript !== false,
            });
            const page = await context.newPage();
            const outside = [];
            // Requests the page's policy would not even report (a link the
            // page follows by itself) are caught here too.
            await context.route('**/*', (route) => {
                const url = route.request().url();
                if (new URL(url).origin === origin) return route.continue();
                outside.push(`request outside the page's folder: ${url}`);
                return route.abort();
            });
            return {
                outside,
                goto: (url) => page.goto(url),
                back: () => page.goBack(),
                evaluate: (source) => page.evaluate(source),
                // Runtime.evaluate takes a whole script; its value is not wanted.
                script: (source) => page.evaluate(`${source}\n;undefined`),
                press: (keys) => page.keyboard.press(keys),
                keyDown: (key) => page.keyboard.down(key),
                keyUp: (key) => page.keyboard.up(key),
                type: (text) => page.keyboard.type(text),
                insertText: (text) => page.keyboard.insertText(text),
                mouseMove: (x, y) => page.mouse.move(x, y),
                mouseDown: () => page.mouse.down(),
                mouseUp: () => page.mouse.up(),
                tap: (x, y) => page.touchscreen.tap(x, y),
                // An input method's composition as Chromium's own IME
                // interface has it: shown while composing, then committed.
                async compose(text) {
                    const session = await context.newCDPSession(page);
                    await session.send('Input.imeSetComposition',
                                       { text, selectionStart: text.length, selectionEnd: text.length });
                    await session.send('Input.insertText', { text });
                    await session.detach();
                },
                setOffline: (offline) => context.setOffline(offline),
                // DevTools' network conditions: latency in ms, throughput
                // in bytes per second each way.
                async slowNetwork({ latency, throughput }) {
                    const session = await context.newCDPSession(page);
                    await session.send('Network.enable');
                    await session.send('Network.emulateNetworkConditions', {
                        offline: false, latency, downloadThroughput: throughput, uploadThroughput: throughput,
                    });
                },
                screenshot: (file) => page.screenshot({ path: file }),
                close: () => context.close(),
            };
        },
        close: () => browser.close(),
    };
}

// ---- Firefox: puppeteer-core over WebDriver BiDi ----------------------------------

async function firefoxBrowser(locale, touch) {
    const { default: puppeteer } = await import('puppeteer-core');
    const browser = await puppeteer.launch({
        browser: 'firefox',
        protocol: 'webDriverBiDi',
        executablePath: process.env.QUORIN_FIREFOX ?? '/usr/bin/firefox-esr',
        headless: true,
        extraPrefsFirefox: {
            // The page's languages, as a user sets them in the preferences.
            'intl.accept_languages': locale ?? 'en-US',
            // navigator.clipboard without the paste prompt a user would click.
            'dom.events.testing.asyncClipboard': true,
            // A touch screen without a mouse, as the page's media queries
            // see it (coarse pointer, no hover), where the pages ask for one.
            ...(touch ? { 'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1 } : {}),
        },
    });
    return {
        async newPage(options) {
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            await page.setViewport({ ...options.viewport });
            return {
                outside: [],
                goto: (url) => page.goto(url),
                // puppeteer's goBack waits for a load that a page from the
                // back-forward cache never has; the harness waits instead.
                back: () => page.evaluate('void setTimeout(() => history.back(), 0)'),
                evaluate: (source) => page.evaluate(source),
                script: (source) => page.evaluate(`${source}\n;undefined`),
                async press(keys) {
                    const parts = splitKeys(keys).map(puppeteerKey);
                    const key = parts.pop();
                    for (const modifier of parts) await page.keyboard.down(modifier);
                    await page.keyboard.press(key);
                    for (const modifier of parts.reverse()) await page.keyboard.up(modifier);
                },
                keyDown: (key) => page.keyboard.down(puppeteerKey(key)),
                keyUp: (key) => page.keyboard.up(puppeteerKey(key)),
                type: (text) => page.keyboard.type(text),
                insertText: (text) => page.keyboard.sendCharacter(text),
                mouseMove: (x, y) => page.mouse.move(x, y),
                mouseDown: () => page.mouse.down(),
                mouseUp: () => page.mouse.up(),
                tap: (x, y) => page.touchscreen.tap(x, y),
                setOffline: (offline) => page.setOfflineMode(offline),
                screenshot: (file) => page.screenshot({ path: file }),
                close: () => context.close(),
            };
        },
        close: () => browser.close(),
    };
}

function puppeteerKey(key) {
    return key === 'Space' ? ' ' : key;
}

// ---- WebKit: WebKitWebDriver, MiniBrowser and selenium-webdriver -----------------

// MiniBrowser needs an X server; a private one keeps its windows off any
// desktop and out of other tests' way. -displayfd picks a free display.
function startXvfb() {
    const server = spawn('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0', '1280x1024x24'],
                         { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    return new Promise((resolve, reject) => {
        let text = '';
        server.stdio[3].on('data', (chunk) => {
            text += chunk;
            if (text.includes('\n')) resolve({ display: `:${text.trim()}`, close: () => server.kill() });
        });
        server.on('exit', (code) => reject(new Error(`Xvfb ended (${code}) before it took a display`)));
    });
}

// WebKitGTK takes the page's languages from the C library's locale; none
// but C may be installed, so the locale is compiled into a folder of the
// tests' own (LOCPATH) rather than into the system.
function localeFolder(locale) {
    const name = `${locale.replace('-', '_')}.UTF-8`;
    const folder = path.join(os.tmpdir(), 'quorin-test-locales');
    if (!fs.existsSync(path.join(folder, name, 'LC_CTYPE'))) {
        fs.mkdirSync(folder, { recursive: true });
        execFileSync('localedef', ['-i', name.split('.')[0], '-f', 'UTF-8', path.join(folder, name)]);
    }
    return { LOCPATH: folder, LANG: name, LC_ALL: name, LANGUAGE: '' };
}

async function freePort() {
    const net = await import('node:net');
    return new Promise((resolve) => {
        const server = net.createServer().listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

async function webkitBrowser(locale) {
    const { Builder, Key, Origin } = await import('selenium-webdriver');
    const x = await startXvfb();
    const env = { ...process.env, DISPLAY: x.display, ...(locale ? localeFolder(locale) : {}) };
    // WebKitWebDriver runs one session at a time: a driver of its own for
    // each page.
    async function startDriver() {
        const port = await freePort();
        const driverProcess = spawn(process.env.QUORIN_WEBKITWEBDRIVER ?? '/usr/bin/WebKitWebDriver',
                                    [`--port=${port}`], { stdio: 'ignore', env });
        const serverUrl = `http://127.0.0.1:${port}`;
        for (let i = 0; ; ++i) {
            try {
                await fetch(`${serverUrl}/status`);
                return { serverUrl, close: () => driverProcess.kill() };
            } catch (error) {
                if (i === 100) throw new Error(`WebKitWebDriver did not answer on ${serverUrl}`);
                await new Promise((resolve) => setTimeout(resolve, 50));
            }
        }
    }
    const keyNames = {
        Shift: Key.SHIFT, Control: Key.CONTROL, Alt: Key.ALT, Meta: Key.META,
        Home: Key.HOME, End: Key.END, PageUp: Key.PAGE_UP, PageDown: Key.PAGE_DOWN,
        ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT, ArrowUp: Key.ARROW_UP,
        ArrowDown: Key.ARROW_DOWN, Backspace: Key.BACK_SPACE, Delete: Key.DELETE,
        Enter: Key.ENTER, Escape: Key.ESCAPE, Tab: Key.TAB, Insert: Key.INSERT, Space: ' ',
        F4: Key.F4, F10: Key.F10,
    };
    const seleniumKey = (key) => keyNames[key] ?? key;
    return {
        async newPage(options) {
            // A MiniBrowser of its own for each page: nothing carries over.
            const webDriver = await startDriver();
            const driver = await new Builder().usingServer(webDriver.serverUrl).withCapabilities({
                browserName: 'MiniBrowser',
                'webkitgtk:browserOptions': {
                    binary: process.env.QUORIN_MINIBROWSER
                        ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
                    args: ['--automation', ...(options.javaScript === false ? ['--enable-javascript=false'] : [])],
                },
            }).build();
            // The window's size includes MiniBrowser's own bar: the page gets
            // the viewport it asked for.
            const { width, height } = options.viewport;
            await driver.manage().window().setRect({ width, height });
            const inner = await driver.executeScript('return [innerWidth, innerHeight]');
            await driver.manage().window().setRect({
                width: 2 * width - inner[0], height: 2 * height - inner[1],
            });
            const actions = () => driver.actions();
            const xEnv = { ...process.env, DISPLAY: x.display };
            // Real key presses on the X server, through the keyboard layout
            // and GTK's input method as a user's keys go. No window manager:
            // the keys go to the window under the pointer.
            async function xKeys(keys, { layout = 'us', variant = '' } = {}) {
                execFileSync('setxkbmap', ['-layout', layout, '-variant', variant], { env: xEnv });
                execFileSync('xdotool', ['mousemove', '100', '100'], { env: xEnv });
                for (const key of keys) {
                    execFileSync('xdotool', ['key', '--delay', '0', key], { env: xEnv });
                    await new Promise((resolve) => setTimeout(resolve, 60));
                }
            }
            return {
                outside: [],
                goto: (url) => driver.get(url),
                back: () => driver.navigate().back(),
                evaluate: (source) => driver.executeScript(`return ${source}`),
                // The driver runs a script as a function's body: its
                // top-level names are the function's, so a library must set
                // its globals on window itself (as axe-core does).
                script: (source) => driver.executeScript(source),
                async press(keys) {
                    // The driver's Shift+Insert carries no paste command; a
                    // real one does.
                    if (keys === 'Shift+Insert') return xKeys(['shift+Insert']);
                    const parts = splitKeys(keys).map(seleniumKey);
                    const key = parts.pop();
                    let chain = actions();
                    for (const modifier of parts) chain = chain.keyDown(modifier);
                    chain = chain.keyDown(key).keyUp(key);
                    for (const modifier of parts.reverse()) chain = chain.keyUp(modifier);
                    await chain.perform();
                },
                keyDown: (key) => actions().keyDown(seleniumKey(key)).perform(),
                keyUp: (key) => actions().keyUp(seleniumKey(key)).perform(),
                async type(text) {
                    for (const character of text) await actions().sendKeys(character).perform();
                },
                insertText: null,
                mouseMove: (x, y) => actions().move({
                    x: Math.round(x), y: Math.round(y), origin: Origin.VIEWPORT,
                }).perform(),
                mouseDown: () => actions().press().perform(),
                mouseUp: () => actions().release().perform(),
                tap: null,
                xKeys,
                clipboardApi: false,
                async screenshot(file) {
                    fs.writeFileSync(file, Buffer.from(await driver.takeScreenshot(), 'base64'));
                },
                async close() {
                    await driver.quit();
                    webDriver.close();
                },
            };
        },
        async close() {
            x.close();
        },
    };
}

// One browser per engine and locale: Firefox and WebKit take the page's
// languages when they start, Chromium per page. Firefox takes a touch
// screen when it starts too.
export function launch(engine, { locale, touch } = {}) {
    switch (engine) {
        case 'chromium': return chromiumBrowser();
        case 'firefox': return firefoxBrowser(locale, touch);
        case 'webkit': return webkitBrowser(locale);
        default: throw new Error(`unknown engine ${engine}: one of ${engines.join(', ')}`);
    }
}
