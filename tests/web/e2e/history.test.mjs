// Leaving the page for another address and coming back with Back: whether
// the browser brings the page back from its back-forward cache or loads it
// afresh, every box says what the window's state says, and Calculate works
// on what the boxes show.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { controls, engine, selectedEntry, typeInto, usePage } from './harness.mjs';

const openPage = usePage();

test('Back from another address: the boxes and the window\'s state agree', async (t) => {
    const page = await openPage(t);
    const c = controls(page);
    await typeInto(page, c.volFactor, '.300');
    await typeInto(page, c.width, '8');
    await typeInto(page, c.material, 'qu');
    await c.calculate.click();
    assert.equal(await c.result.inputValue(), '2.04');

    await page.goto(new URL('elsewhere.html', page.url).href);
    await page.goBack();
    await page.waitForSelector('html[data-ready="true"]');
    const fromCache = (await page.evaluate(() => window.quorinTestShows)).at(-1);
    t.diagnostic(`${engine}: ${fromCache ? 'back from the back-forward cache' : 'loaded afresh'}`);
    // WebKit keeps the page in its cache, and that is where boxes were lost.
    if (engine === 'webkit') assert.equal(fromCache, true, 'WebKit restored the page from its cache');

    const texts = async () => [await c.volFactor.inputValue(), await c.width.inputValue(),
                               await c.material.inputValue(), await c.result.inputValue()];
    if (fromCache) {
        assert.deepEqual(await texts(), ['.300', '8', 'quartz 2.66', '2.04'], 'every box kept its text');
        assert.equal(await selectedEntry(page), 'quartz 2.66');
        // A new width gives a new result: Calculate works on the boxes as shown.
        await typeInto(page, c.width, '6.5');
        await c.calculate.click();
        assert.equal(await c.result.inputValue(), '1.10');
    } else {
        assert.deepEqual(await texts(), ['.000', '', 'Material', 'Result'], 'the starting texts');
        assert.equal(await selectedEntry(page), null);
        await c.calculate.click();
        assert.equal(await c.result.inputValue(), 'Result', 'nothing to calculate with an empty width');
    }
});
