// The page as an installed app: Chromium finds it installable, a reload with
// the network cut still calculates, and a new build's worker replaces the old
// cache at once. Chromium never offers to install from an incognito context,
// so its own tests (installability, where each response came from) run in a
// persistent profile; the others run in any engine's fresh page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { cannot, chromiumArgs, controls, pageDir, probeName, serveFolder, typeInto, usePage } from './harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const pageCacheScript = path.resolve(here, '../../../web/page_cache.cmake');
const workerTemplate = path.resolve(here, '../../../web/sw.js.in');

const openPage = usePage();

// A server for `folder` and a Chromium with a fresh profile; both end with the test.
async function openApp(t, folder) {
    const { chromium } = await import('playwright-core');
    const server = await serveFolder(folder);
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quorin-profile-'));
    const context = await chromium.launchPersistentContext(profile, {
        executablePath: process.env.QUORIN_CHROMIUM ?? '/usr/bin/chromium',
        args: chromiumArgs,
        viewport: { width: 640, height: 480 },
    });
    const problems = [];
    const page = context.pages()[0] ?? await context.newPage();
    page.on('pageerror', (error) => problems.push(`script error: ${error.message}`));
    page.on('console', (message) => {
        if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
    });
    await page.addInitScript(() => {
        document.addEventListener('securitypolicyviolation', (event) =>
            console.error(`CSP violation: ${event.violatedDirective} ${event.blockedURI}`));
    });
    t.after(async () => {
        await context.close();
        server.close();
        fs.rmSync(profile, { recursive: true, force: true });
        assert.deepEqual(problems, [], 'the page ran cleanly');
    });
    await page.goto(server.url);
    await page.waitForSelector('html[data-ready="true"]');
    return { page, context, server };
}

const cacheNames = (page) => page.evaluate(async () =>
    (await caches.keys()).filter((name) => name.startsWith('quorin-')));

// Waits until the page is controlled by a worker, which has filled its cache
// by then, and gives the names of the page's caches.
async function cachedFolder(page) {
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    return cacheNames(page);
}

// The same, through the harness's page, in any engine.
async function controlledCaches(page) {
    for (let tries = 0; !await page.evaluate(() => navigator.serviceWorker.controller !== null); ++tries) {
        assert.ok(tries < 100, 'no worker took the page within 10 s');
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
    return cacheNames(page);
}

async function workedExample(page) {
    const c = controls(page);
    await typeInto(page, c.volFactor, '.300');
    await typeInto(page, c.width, '8');
    await typeInto(page, c.material, 'qu');
    await c.calculate.click();
    return c.result.inputValue();
}

test('Chromium finds the page installable, with the manifest read without errors', async (t) => {
    if (cannot(t, 'installability')) return;
    const { page, context } = await openApp(t, pageDir);
    await cachedFolder(page);
    const session = await context.newCDPSession(page);
    const manifest = await session.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, [], 'manifest parse errors');
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'installability errors');
    const parsed = JSON.parse(manifest.data);
    assert.equal(parsed.display, 'standalone');
    // Every icon the manifest names is in the folder, at the size it claims.
    for (const icon of parsed.icons) {
        const size = await page.evaluate(async (src) => {
            const image = new Image();
            image.src = src;
            await image.decode();
            return `${image.naturalWidth}x${image.naturalHeight}`;
        }, icon.src);
        assert.equal(size, icon.sizes, icon.src);
    }
    assert.ok(parsed.icons.some((icon) => icon.purpose === 'maskable'), 'a maskable icon');
});

test('with the network cut, every response of a reload comes from the worker', async (t) => {
    if (cannot(t, 'response-source')) return;
    const { page, context } = await openApp(t, pageDir);
    const [name] = await cachedFolder(page);
    const version = process.env.QUORIN_VERSION;
    if (version) assert.ok(name.startsWith(`quorin-${version}-`), `cache ${name} named after ${version}`);

    await context.setOffline(true);
    const notFromWorker = [];
    page.on('response', (response) => {
        if (!response.fromServiceWorker()) notFromWorker.push(response.url());
    });
    const failed = [];
    page.on('requestfailed', (request) => failed.push(request.url()));
    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    assert.equal(await workedExample(page), '2.04');
    // The About window's picture loads only now: it too is in the cache.
    await page.keyboard.press('Alt+h');
    await page.keyboard.press('a');
    await page.waitForFunction(() => document.getElementById('AboutImage').complete &&
                                     document.getElementById('AboutImage').naturalWidth === 65);
    assert.deepEqual(failed, [], 'requests that failed offline');
    assert.deepEqual(notFromWorker, [], 'responses from the network');
});

test('a host that sends the model as a plain file still gets a working page', async (t) => {
    // Such a host is common; the browser then cannot compile the model while
    // it downloads and must be given the whole file.
    const server = await serveFolder(pageDir, { withProbe: true, types: { '.wasm': 'application/octet-stream' } });
    t.after(() => server.close());
    const page = await openPage(t, { url: server.url });
    assert.equal(await workedExample(page), '2.04');
});

// A copy of the page's folder for the test to rebuild under the page, with
// the harness's probe among its files so that the worker keeps it too, and
// `writeWorker` to write the folder's worker as the build does.
function pageCopy(t) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorin-page-'));
    t.after(() => fs.rmSync(folder, { recursive: true, force: true }));
    fs.cpSync(pageDir, folder, { recursive: true });
    fs.writeFileSync(path.join(folder, probeName), '// served by the test\n');
    const writeWorker = () => {
        const run = spawnSync('cmake', [`-DPAGE_DIR=${folder}`, `-DTEMPLATE=${workerTemplate}`,
                                         '-DPROJECT_VERSION=0.0', '-P', pageCacheScript], { encoding: 'utf8' });
        assert.equal(run.status, 0, run.stderr);
    };
    return { folder, writeWorker };
}

test('with the network cut, a reload still calculates, the About picture included', async (t) => {
    if (cannot(t, 'offline')) return;
    const { folder, writeWorker } = pageCopy(t);
    writeWorker();
    const server = await serveFolder(folder, { withProbe: true });
    t.after(() => server.close());
    const page = await openPage(t, { url: server.url });
    await controlledCaches(page);

    await page.setOffline(true);
    t.after(() => page.setOffline(false).catch(() => {}));
    await page.reload();
    assert.equal(await workedExample(page), '2.04');
    await page.keyboard.press('Alt+h');
    await page.keyboard.press('a');
    await controls(page).about.waitFor();
    for (let tries = 0; ; ++tries) {
        const loaded = await page.evaluate(() => document.getElementById('AboutImage').complete &&
                                                  document.getElementById('AboutImage').naturalWidth);
        if (loaded === 65) break;
        assert.ok(tries < 100, `the About picture did not load offline (${loaded})`);
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
});

test('a new build\'s worker replaces the old cache at once', async (t) => {
    // A copy of the folder stands for the host: it is rebuilt under the page.
    const { folder, writeWorker } = pageCopy(t);
    writeWorker();
    const server = await serveFolder(folder, { withProbe: true });
    t.after(() => server.close());
    const page = await openPage(t, { url: server.url });
    const before = await controlledCaches(page);
    assert.equal(before.length, 1);

    // The same files again give the same worker; one changed file a new one.
    const worker = fs.readFileSync(path.join(folder, 'sw.js'), 'utf8');
    writeWorker();
    assert.equal(fs.readFileSync(path.join(folder, 'sw.js'), 'utf8'), worker);
    fs.appendFileSync(path.join(folder, 'quorin.css'), '\n/* rebuilt */\n');
    writeWorker();

    await page.reload();
    let after = before;
    for (let tries = 0; tries < 100 && (after.length !== 1 || after[0] === before[0]); ++tries) {
        await new Promise((resolve) => setTimeout(resolve, 100));
        after = await cacheNames(page);
    }
    assert.equal(after.length, 1, `one cache: ${after}`);
    assert.notEqual(after[0], before[0], 'a new cache');
    const css = await page.evaluate(async () => {
        const [name] = await caches.keys();
        return (await (await caches.open(name)).match('quorin.css')).text();
    });
    assert.ok(css.endsWith('/* rebuilt */\n'), `the new cache holds the new file: ${css.slice(-40)}`);
    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    assert.equal(await workedExample(page), '2.04');
});
