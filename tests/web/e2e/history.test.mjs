// Leaving the page for another address and coming back with Back: whether
// the browser brings the page back from its back-forward cache or loads it
// afresh (Firefox for a host that sends no-store, playwright's Chromium,
// which runs without the cache), the window is as it was left: every box's
// text, the selected entry, NumericMode, the result, the focus and the
// selection with its direction; and it goes on from there. A reload and a
// new visit start as the window starts.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { controls, engine, pageDir, selectAllIn, serveFolder, typeInto, usePage } from './harness.mjs';

const openPage = usePage();

// The window's state as the user sees it. NumericMode shows only in what
// the box then accepts, which the test types after Back.
function windowState(page) {
    return page.evaluate(() => {
        const active = document.activeElement;
        return {
            texts: ['VolFactor', 'Width', 'MaterialEdit', 'Result'].map((id) => document.getElementById(id).value),
            selectedEntry: document.querySelector('#MaterialList [aria-selected="true"]')?.textContent ?? null,
            focused: active?.id || null,
            selection: active?.tagName === 'INPUT'
                ? [active.selectionStart, active.selectionEnd, active.selectionDirection] : null,
        };
    });
}

// The window as it starts; the selection's direction is the engine's own.
async function assertStarts(page, how) {
    const { selection, ...state } = await windowState(page);
    assert.deepEqual({ ...state, selection: selection.slice(0, 2) }, {
        texts: ['.000', '', 'Material', 'Result'], selectedEntry: null,
        focused: 'VolFactor', selection: [0, 4],
    }, how);
}

// A reload of the page, as the browser's reload button does it.
async function reload(page) {
    await page.evaluate(() => {
        window.quorinTestLeft = true;
        setTimeout(() => location.reload(), 0);
    });
    const deadline = Date.now() + 10000;
    for (;;) {
        const loaded = await page.evaluate(() => !window.quorinTestLeft
            && document.documentElement.dataset.ready === 'true').catch(() => false);
        if (loaded) return;
        if (Date.now() > deadline) throw new Error('the reload did not finish');
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
}

const hosts = [
    ['a plain host', {}],
    ['a host that sends no-store', { headers: { 'Cache-Control': 'no-store' } }],
];

// Runs `scenario(subtest, page, server, name)` once for each host, each on a
// page of its own.
async function onEachHost(t, scenario) {
    for (const [name, host] of hosts) {
        await t.test(name, async (st) => {
            const server = await serveFolder(pageDir, { withProbe: true, ...host });
            st.after(() => server.close());
            await scenario(st, await openPage(st, { url: server.url }), server, name);
        });
    }
}

test('Back shows the window as it was left; a reload and a new visit start afresh', async (t) => {
    await onEachHost(t, async (st, page, server, name) => {
        const c = controls(page);
        await typeInto(page, c.volFactor, '.3');
        // A gravity typed, then the first entry chosen with Down: the
        // entry is selected, and NumericMode stays 1.
        await typeInto(page, c.material, '3');
        await page.keyboard.press('ArrowDown');
        await typeInto(page, c.width, '65');
        await c.calculate.click();
        const resultAt65 = await c.result.inputValue();
        await typeInto(page, c.width, '70');
        await c.calculate.click();
        // The focus in Width, its text selected from the end back to the start.
        await selectAllIn(page, c.width);
        const left = await windowState(page);
        assert.deepEqual(left, {
            texts: ['.3', '70', 'achroite (tourmaline) 3.03 - 3.10', left.texts[3]],
            selectedEntry: 'achroite (tourmaline) 3.03 - 3.10',
            focused: 'Width', selection: [0, 2, 'backward'],
        }, 'the window as it is left');
        assert.notEqual(left.texts[3], resultAt65);

        await page.goto(new URL('elsewhere.html', server.url).href);
        await page.goBack();
        await page.waitForSelector('html[data-ready="true"]');
        const fromCache = (await page.evaluate(() => window.quorinTestShows)).at(-1);
        st.diagnostic(`${engine}, ${name}: ${fromCache ? 'back from the back-forward cache' : 'loaded afresh'}`);
        assert.deepEqual(await windowState(page), left, 'the window as it was left');

        // It goes on from there: the typed width replaces the selection,
        // Calculate takes the selected entry, and a digit after the entry
        // is a gravity's (NumericMode 1).
        await page.keyboard.type('65');
        await c.calculate.click();
        assert.deepEqual([await c.width.inputValue(), await c.result.inputValue()], ['65', resultAt65]);
        await c.material.focus();
        await page.keyboard.press('End');
        await page.keyboard.type('5');
        assert.equal(await c.material.inputValue(), 'achroite (tourmaline) 3.03 - 3.105');

        await reload(page);
        await assertStarts(page, 'a reload starts as the window starts');
        await typeInto(page, c.width, '8');
        await page.goto(new URL('elsewhere.html', server.url).href);
        await page.goto(server.url);
        await page.waitForSelector('html[data-ready="true"]');
        await assertStarts(page, 'a new visit starts as the window starts');
    });
});

test('Back to a window left with About open shows About open, and closing it gives the focus back', async (t) => {
    await onEachHost(t, async (st, page, server) => {
        const c = controls(page);
        await typeInto(page, c.width, '8');
        await page.keyboard.press('Alt+h');
        await page.keyboard.press('Enter');
        await c.about.waitFor();

        await page.goto(new URL('elsewhere.html', server.url).href);
        await page.goBack();
        await page.waitForSelector('html[data-ready="true"]');
        await c.about.waitFor();
        assert.equal(await page.evaluate(() => document.activeElement.id), 'OKButton');
        await page.keyboard.press('Enter');
        await c.about.waitFor({ state: 'hidden' });
        assert.deepEqual([await page.evaluate(() => document.activeElement.id), await c.width.inputValue()],
                         ['Width', '8']);
    });
});
