// The page's start as a user meets it: on a slow network the window is drawn
// before it takes input, and says so until it does; a page that cannot start
// says in the window what failed and that a reload may help, whatever the
// host did wrong, and its boxes stay as they are.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { cannot, controls, engine, pageDir, serveFolder, usePage } from './harness.mjs';

const openPage = usePage();

// Each frame the page draws, with the window's style sheet applied: whether
// the window takes input, and how its controls look.
const recordFrames = `(() => {
    const frames = window.quorinTestFrames = [];
    const sample = () => {
        const width = document.getElementById('Width');
        const styled = document.body && getComputedStyle(document.body).backgroundColor === 'rgb(192, 220, 192)';
        if (width && styled) {
            const controls = [...document.querySelectorAll('#Quorin input, #Quorin button:not(.menu-item)')];
            const look = getComputedStyle(width);
            frames.push({
                at: Math.round(performance.now()),
                ready: document.documentElement.dataset.ready === 'true',
                disabled: controls.filter((control) => control.disabled).length,
                controls: controls.length,
                field: look.backgroundColor,
                cursor: look.cursor,
                windowCursor: getComputedStyle(document.getElementById('ClientArea')).cursor,
            });
        }
        if (frames.filter((frame) => frame.ready).length < 3) requestAnimationFrame(sample);
    };
    requestAnimationFrame(sample);
})();`;

test('on a slow network the window shows it takes no input until it does', async (t) => {
    if (cannot(t, 'slow-network')) return;
    const server = await serveFolder(pageDir, { withProbe: true, beforePage: recordFrames });
    t.after(() => server.close());
    let typedBeforeReady = null;
    // 400 kbit/s each way, 400 ms round trip.
    const page = await openPage(t, {
        url: server.url,
        network: { latency: 400, throughput: 50000 },
        // As soon as the window is drawn: a click in Width and an 8.
        async whileLoading(loading) {
            const deadline = Date.now() + 30000;
            for (;;) {
                const frames = await loading.evaluate(() => window.quorinTestFrames?.length ?? 0).catch(() => 0);
                if (frames > 0) break;
                if (Date.now() > deadline) throw new Error('the window was never drawn');
                await new Promise((resolve) => setTimeout(resolve, 20));
            }
            const c = controls(loading);
            await c.width.click();
            await loading.keyboard.type('8');
            typedBeforeReady = await loading.evaluate(() => document.documentElement.dataset.ready !== 'true');
        },
    });
    const frames = await page.evaluate(() => window.quorinTestFrames);
    const waiting = frames.filter((frame) => !frame.ready);
    const ready = frames.filter((frame) => frame.ready);
    t.diagnostic(`first drawn at ${frames[0].at} ms, takes input at ${ready[0].at} ms`);
    assert.ok(waiting.length > 0 && typedBeforeReady, 'the window was drawn, clicked and typed in before it took input');
    const windowColour = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    for (const frame of waiting) {
        assert.equal(frame.disabled, frame.controls, `${frame.at} ms: every control disabled`);
        assert.equal(frame.field, windowColour, `${frame.at} ms: the boxes drawn without their white field`);
        assert.deepEqual([frame.cursor, frame.windowCursor], ['wait', 'wait'], `${frame.at} ms: a wait cursor`);
    }
    for (const frame of ready) {
        assert.equal(frame.disabled, 0, `${frame.at} ms: every control takes input`);
        assert.equal(frame.field, 'rgb(255, 255, 255)', `${frame.at} ms: the boxes drawn as taking input`);
        assert.notEqual(frame.windowCursor, 'wait', `${frame.at} ms: no wait cursor`);
    }

    // What met a disabled window went nowhere; the window starts as it starts.
    const c = controls(page);
    assert.deepEqual([await c.volFactor.inputValue(), await c.width.inputValue()], ['.000', '']);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'VolFactor');
    await c.width.click();
    await page.keyboard.type('8');
    assert.equal(await c.width.inputValue(), '8');
});

// Host faults, each as a way of answering one file.
const status = (code) => (response) => response.writeHead(code).end();
const cutShort = (response, file) => {
    const bytes = fs.readFileSync(file);
    response.writeHead(200, { 'Content-Type': 'application/wasm' }).end(bytes.subarray(0, bytes.length >> 1));
};
const cutOff = (response, file) => {
    const bytes = fs.readFileSync(file);
    response.writeHead(200, { 'Content-Type': 'application/wasm', 'Content-Length': bytes.length });
    response.write(bytes.subarray(0, bytes.length >> 1), () => response.destroy());
};
// A host that answers every address it does not know with its front page.
const frontPage = (response) => response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' })
    .end(fs.readFileSync(`${pageDir}/index.html`));
const asPlainText = (response, file) => response.writeHead(200, {
    'Content-Type': 'text/plain', 'X-Content-Type-Options': 'nosniff',
}).end(fs.readFileSync(file));

// name, how the host serves the page, what the message must name, and the
// one problem the page's test probe is to have seen, if any
const faults = [
    ['the model not found', { answers: { '/model.wasm': status(404) } }, ['model.wasm', '404']],
    ['the host fails on the model', { answers: { '/model.wasm': status(500) } }, ['model.wasm', '500']],
    ['the model cut short', { answers: { '/model.wasm': cutShort } },
     ['model.wasm', '200', 'not a WebAssembly module']],
    ['the connection cut in the model', { answers: { '/model.wasm': cutOff } }, ['model.wasm']],
    ['the front page in place of the model', { answers: { '/model.wasm': frontPage } },
     ['model.wasm', '200', 'not a WebAssembly module']],
    ['the script as plain text', { answers: { '/quorin.js': asPlainText } },
     ['quorin.js', 'text/plain', '200']],
    ['the script not found', { answers: { '/quorin.js': status(404) } }, ['quorin.js', '404']],
    ['a browser without WebAssembly', { beforePage: 'delete globalThis.WebAssembly;' }, ['WebAssembly']],
    // A control the window needs is missing when it is built; the console
    // has the developer's account of it.
    ['a fault in the page\'s own script', {
        beforePage: "document.addEventListener('DOMContentLoaded', () => "
            + "document.getElementById('Calculate').remove());",
    }, ['script failed'], /^console error: TypeError: .*addEventListener/],
];

test('a page that cannot start says what failed in the window, and its boxes stay as they are', async (t) => {
    for (const [name, host, named, seen] of faults) {
        await t.test(name, async (st) => {
            const server = await serveFolder(pageDir, { withProbe: true, ...host });
            st.after(() => server.close());
            const page = await openPage(st, { url: server.url, started: false });
            const c = controls(page);
            await c.message.waitFor();
            const text = await page.locator('#ErrorReportText').textContent();
            assert.match(text, /^Quorin cannot start: /, name);
            for (const part of [...named, 'Reload the page']) assert.ok(text.includes(part), `${name}: "${part}" in "${text}"`);
            assert.equal(await page.locator('#ErrorReport .message-icon').getAttribute('aria-label'), 'Error');

            await page.keyboard.press('Enter');
            await c.message.waitFor({ state: 'hidden' });
            const boxes = [c.volFactor, c.width, c.material, c.result];
            const state = [];
            for (const box of boxes) state.push(await box.evaluate((b) => [b.value, b.disabled]));
            assert.deepEqual(state, [['.000', true], ['', true], ['Material', true], ['Result', true]],
                             `${name}: every box as the page drew it, taking no input`);
            assert.equal(await page.evaluate(() => document.documentElement.dataset.ready), undefined);
            assert.equal(await page.locator('#ClientArea').getAttribute('aria-busy'), null,
                         `${name}: assistive technology no longer told to wait`);
            assert.notEqual(await page.locator('#ClientArea').evaluate((a) => getComputedStyle(a).cursor), 'wait',
                            `${name}: no wait cursor once the start has failed`);
            if (seen) {
                const problems = await page.evaluate(() => window.quorinTestProblems.splice(0));
                assert.equal(problems.length, 1, `${name}: ${problems.join('; ')}`);
                assert.match(problems[0], seen, name);
            }
        });
    }
});

test('a browser that runs no scripts says so in the window, and its boxes stay as they are', async (t) => {
    if (cannot(t, 'no-scripts')) return;
    // Either button closes the message without a script.
    const ways = [
        ['OK, with Enter', (page) => page.keyboard.press('Enter')],
        ['the close button', (page) => page.getByRole('button', { name: 'Close window' }).click()],
    ];
    for (const [way, close] of ways) {
        await t.test(way, async (st) => {
            const page = await openPage(st, { javaScript: false, started: false });
            const c = controls(page);
            const report = page.locator('#NoScriptReport');
            assert.ok(await report.isVisible(), 'the message is open from the start');
            const text = await page.locator('#NoScriptText').textContent();
            assert.match(text, /^Quorin cannot start: .*scripts.*Reload the page/);
            assert.equal(await page.locator('#NoScriptReport .message-icon').getAttribute('aria-label'), 'Error');
            assert.equal(await page.evaluate(() => document.activeElement.textContent), 'OK');
            assert.notEqual(await c.volFactor.evaluate((box) => getComputedStyle(box).cursor), 'wait',
                            'no wait cursor over a window that will never take input');

            await close(page);
            await report.waitFor({ state: 'hidden' });
            const state = [];
            for (const box of [c.volFactor, c.width, c.material, c.result])
                state.push(await box.evaluate((b) => [b.value, b.disabled]));
            assert.deepEqual(state, [['.000', true], ['', true], ['Material', true], ['Result', true]],
                             'every box as the page drew it');
        });
    }
});
