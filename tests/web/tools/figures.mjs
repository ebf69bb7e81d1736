// Measures the page in headless Chromium: what it transfers, how long from
// navigation until the first key is accepted (beside the same HTML with a
// script that only enables the window, with one that loads the model and then
// enables it, and without a script), and how long
// one key stroke takes through the page's handler and the model. A
// benchmark: it prints figures and asserts nothing.
//
//   node tests/web/tools/figures.mjs [runs]
//
// QUORIN_PAGE_DIR names another build of the page to measure.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launchChromium, pageDir, serveFolder } from '../e2e/harness.mjs';

const runs = Number(process.argv[2] ?? 10);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const server = await serveFolder(pageDir);
const browser = await launchChromium();

// Transfer: every response of one cold load, as Chromium's network log counts it.
{
    const page = await browser.newPage();
    const session = await page.context().newCDPSession(page);
    await session.send('Network.enable');
    const sizes = new Map();
    session.on('Network.responseReceived', (event) => sizes.set(event.requestId, { url: event.response.url }));
    session.on('Network.loadingFinished', (event) => {
        const entry = sizes.get(event.requestId);
        if (entry) entry.bytes = event.encodedDataLength;
    });
    await page.goto(server.url);
    await page.waitForSelector('html[data-ready="true"]');
    await page.waitForLoadState('networkidle');
    let total = 0;
    for (const { url, bytes } of sizes.values()) {
        total += bytes ?? 0;
        console.log(`  ${String(bytes).padStart(8)} B  ${new URL(url).pathname}`);
    }
    console.log(`transfer: ${total} B in ${sizes.size} responses (uncompressed, as a plain static host sends it)`);
    await page.context().close();
}

// The same plain host in a process of its own, as a real host is: served
// from this one, the page's requests would wait behind the loop below that
// tries a key again and again.
async function serveElsewhere(folder) {
    const harness = new URL('../e2e/harness.mjs', import.meta.url).href;
    const host = spawn(process.execPath, ['--input-type=module', '-e',
        `const { serveFolder } = await import(${JSON.stringify(harness)});
         console.log((await serveFolder(process.env.QUORIN_SERVE)).url);`],
    { env: { ...process.env, QUORIN_SERVE: folder }, stdio: ['ignore', 'pipe', 'inherit'] });
    const url = await new Promise((resolve, reject) => {
        host.stdout.once('data', (line) => resolve(String(line).trim()));
        host.once('exit', (code) => reject(new Error(`the host for ${folder} stopped (${code})`)));
    });
    return { url, close: () => host.kill() };
}

// From navigation to the first key accepted, over cold loads (a fresh
// context each: empty caches), side by side with three copies of the same
// page: one whose only script enables the window (every control, the
// client area no longer busy, no wait cursor); one that enables it once the
// model is there, the least that any page must do before a key can go
// through the key rules, and so the floor for the window's own scripts; and
// one with no script at all, whose boxes take keys as soon as they are
// parsed and which shows what loading any script costs. The same real key
// stroke is tried from the moment the navigation commits until VolFactor's
// text changes; the figure is that key's event time, which counts from the
// navigation's start.
{
    const built = fs.readFileSync(path.join(pageDir, 'index.html'), 'utf8');
    const copyOfPage = (name, html, script) => {
        const folder = fs.mkdtempSync(path.join(os.tmpdir(), `quorin-${name}-`));
        fs.cpSync(pageDir, folder, { recursive: true });
        fs.writeFileSync(path.join(folder, 'index.html'), html);
        if (script !== undefined) fs.writeFileSync(path.join(folder, 'quorin.js'), script);
        return folder;
    };
    // What is the page's own start in its HTML: the inline scripts (the
    // model's download and compilation, the watch for a failed start).
    const withoutOwnStart = (html) => html.replace(/<script>[\s\S]*?<\/script>\n?/g, '');
    // What the page's scripts do once its model is ready, and nothing else.
    const enable = `const enable = () => {
    for (const control of document.querySelectorAll('#Quorin [disabled]')) control.disabled = false;
    document.getElementById('ClientArea').removeAttribute('aria-busy');
    document.getElementById('VolFactor').focus();
    document.documentElement.dataset.ready = 'true';
};
if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', enable, { once: true });
else enable();
`;
    // The built HTML without the page's own start, and with quorin.js a module
    // that only enables the window.
    const enabling = copyOfPage('enabling', withoutOwnStart(built), enable);
    // The built HTML whole, its own start of the model included, and with
    // quorin.js a module that only instantiates the model and then enables
    // the window: what the model alone costs, without the window's scripts.
    // Each of the model's imports is stood in for by a function that does
    // nothing, as the start never calls them.
    const modelOnly = copyOfPage('model', built, `const model = await window.quorinModelStart.compiled;
const imports = {};
for (const { module, name } of WebAssembly.Module.imports(model)) (imports[module] ??= {})[name] = () => {};
new WebAssembly.Instance(model, imports).exports._initialize();
${enable}`);
    const bare = copyOfPage('bare', withoutOwnStart(built)
        .replace(/<script\b[^>]*>[\s\S]*?<\/script>\n?/g, '')
        .replace(/\s+disabled(?=[\s>])/g, ''));
    const pages = {
        page: { name: 'page', server: await serveElsewhere(pageDir), times: [] },
        enabling: { name: 'script that only enables', server: await serveElsewhere(enabling), times: [] },
        model: { name: 'model, then enables', server: await serveElsewhere(modelOnly), times: [] },
        bare: { name: 'no script', server: await serveElsewhere(bare), times: [] },
    };

    async function firstKey(url) {
        const context = await browser.newContext();
        const page = await context.newPage();
        await page.addInitScript(() => {
            window.addEventListener('keydown', (event) => { window.quorinKeyTime = event.timeStamp; }, true);
        });
        await page.goto(url, { waitUntil: 'commit' });
        for (let tries = 0; ; ++tries) {
            if (tries === 10000) throw new Error(`no key taken at ${url}`);
            const before = await page.evaluate(() => {
                const box = document.getElementById('VolFactor');
                if (!box || box.disabled) return null;
                box.focus();
                box.select();
                return box.value;
            });
            if (before === null) continue;
            await page.keyboard.press('7');
            const after = await page.evaluate(() => document.getElementById('VolFactor').value);
            if (after !== before) break;
        }
        const time = await page.evaluate(() => window.quorinKeyTime);
        await context.close();
        return time;
    }

    const order = Object.keys(pages);
    for (let i = 0; i < runs; ++i) {
        // Rotated, so that whatever else the machine does falls on all three,
        // and each goes first, second and last equally often: a load right
        // after another shares the machine with the closing of the one before.
        for (let k = 0; k < order.length; ++k) {
            const which = pages[order[(i + k) % order.length]];
            which.times.push(await firstKey(which.server.url));
        }
    }
    const quartile = (values, q) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) * q)];
    const line = (values) => `median ${median(values).toFixed(1)} ms, ` +
        `quartiles ${quartile(values, 0.25).toFixed(1)} and ${quartile(values, 0.75).toFixed(1)}, ` +
        `min ${Math.min(...values).toFixed(1)}, max ${Math.max(...values).toFixed(1)}`;
    const ratios = (a, b) => `${(median(a.times) / median(b.times)).toFixed(2)} (medians), ` +
        `${median(a.times.map((t, i) => t / b.times[i])).toFixed(2)} (median of the runs' ratios)`;
    console.log(`navigation to first key accepted (${runs} cold loads each, load average ${os.loadavg()[0].toFixed(2)}):`);
    for (const which of Object.values(pages)) console.log(`  ${`${which.name}:`.padEnd(26)} ${line(which.times)}`);
    console.log(`  page / model, then enables: ${ratios(pages.page, pages.model)}`);
    console.log(`  page / script that only enables: ${ratios(pages.page, pages.enabling)}`);
    console.log(`  model, then enables / script that only enables: ${ratios(pages.model, pages.enabling)}`);
    console.log(`  script that only enables / no script: ${ratios(pages.enabling, pages.bare)}`);
    console.log(`  page / no script: ${ratios(pages.page, pages.bare)}`);
    for (const which of Object.values(pages)) which.server.close();
    for (const folder of [enabling, modelOnly, bare]) fs.rmSync(folder, { recursive: true, force: true });
}

// One key stroke: keydown handler, model call and writing back, in the page.
// Chromium's clock is coarsened to 0.1 ms here, so strokes are timed in
// batches of 100 and the batch's mean is the figure.
{
    const page = await browser.newPage();
    await page.goto(server.url);
    await page.waitForSelector('html[data-ready="true"]');
    const batches = await page.evaluate(() => {
        const key = (target, k) => target.dispatchEvent(new KeyboardEvent('keydown', {
            key: k, code: k.length === 1 ? `Key${k.toUpperCase()}` : k, bubbles: true, cancelable: true,
        }));
        // Each stroke is one of: completion ('s', 'o', 'd'), Backspace,
        // a digit and the point in Width.
        const strokes = [['MaterialEdit', 's'], ['MaterialEdit', 'o'], ['MaterialEdit', 'd'],
                         ['MaterialEdit', 'Backspace'], ['Width', '8'], ['Width', '.'], ['Width', '5']];
        const result = {};
        for (const [id, k] of strokes) {
            const box = document.getElementById(id);
            box.focus();
            const means = [];
            for (let batch = 0; batch < 30; ++batch) {
                const start = performance.now();
                for (let i = 0; i < 100; ++i) {
                    box.select();
                    key(box, k);
                }
                means.push((performance.now() - start) / 100);
            }
            result[`key stroke ${id} '${k}'`] = means;
        }
        return result;
    });
    // Calculate: the click handler with the ruby example, CalculateResult
    // and FormatCarats in the model, Result written.
    batches['Calculate click (ruby example)'] = await page.evaluate(() => {
        const set = (id, text) => { document.getElementById(id).value = text; };
        set('VolFactor', '.285');
        set('Width', '6.5');
        set('MaterialEdit', '4.00 - 4.10');
        const calculate = document.getElementById('Calculate');
        const means = [];
        for (let batch = 0; batch < 30; ++batch) {
            const start = performance.now();
            for (let i = 0; i < 100; ++i) calculate.click();
            means.push((performance.now() - start) / 100);
        }
        if (document.getElementById('Result').value !== '1.57 - 1.60') throw new Error('wrong result');
        return means;
    });
    for (const [stroke, means] of Object.entries(batches))
        console.log(`${stroke}: median ${(median(means) * 1000).toFixed(0)} µs, ` +
                    `slowest batch ${(Math.max(...means) * 1000).toFixed(0)} µs per stroke`);
}

await browser.close();
server.close();
