// The main window as a whole: its controls by role and name, places and
// sizes, tab order and the thousands separator from the browser's locale
// (phone-sized screens: phone.test.mjs).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { controls, tabOrder, typeInto, usePage } from './harness.mjs';

const openPage = usePage();

test('the controls stand where the desktop puts them and Tab visits them in its order', async (t) => {
    const page = await openPage(t);
    const c = controls(page);
    assert.equal(await page.title(), 'Quorin');
    // Places relative to the client area below the menu bar, sizes at 96 dpi.
    const client = await page.locator('#ClientArea').boundingBox();
    const place = async (locator) => {
        const box = await locator.boundingBox();
        return [box.x - client.x, box.y - client.y, box.width, box.height];
    };
    const layout = [
        [c.volFactor, [16, 48, 70, 21]],
        [c.width, [96, 48, 70, 21]],
        [page.locator('#Material'), [176, 48, 201, 21]],
        [c.calculate, [16, 88, 70, 21]],
        [c.clearForm, [96, 88, 70, 21]],
        [c.result, [176, 88, 145, 21]],
        [page.getByRole('img', { name: 'Red-orange trillion-cut gem' }), [340, 77, 36, 36]],
    ];
    for (const [locator, expected] of layout) assert.deepEqual(await place(locator), expected);
    for (const [text, left, top] of [['Volume Factor', 16, 16], ['Volume/Width³', 16, 32],
                                     ['Width in MM', 96, 32],
                                     ['Select Material Type and Specific Gravity', 176, 32]]) {
        const [x, y] = await place(page.getByText(text, { exact: true }));
        assert.deepEqual([x, y], [left, top], text);
    }
    assert.equal(await page.locator('body').evaluate((b) => getComputedStyle(b).backgroundColor),
                 'rgb(192, 220, 192)');

    // At start the focus is in VolFactor; Tab goes round the six controls.
    assert.deepEqual(await tabOrder(page), ['Volume Factor', 'Width in MM', 'Material', 'Calculate', 'Clear Form',
                             'Result', 'Volume Factor']);
    // Enter in a box starts nothing: there is no default button.
    await typeInto(page, c.width, '8');
    await page.keyboard.press('Enter');
    assert.equal(await c.result.inputValue(), 'Result');
});

test('results group thousands as the browser\'s first preferred language does, read again when it changes', async (t) => {
    async function example(page) {
        const c = controls(page);
        await typeInto(page, c.volFactor, '1');
        await typeInto(page, c.width, '60');
        await typeInto(page, c.material, '9');
        await c.calculate.click();
        return c.result.inputValue();
    }
    // name, the browser's languages, result text for 1 x 60^3 / 200 x 9
    const cases = [
        ['English groups with a comma', 'en-US', '9,720.00'],
        ['German groups with a point; the decimal point stays', 'de-DE', '9.720.00'],
        ['French groups with a narrow space', 'fr-FR', '9\u202f720.00'],
    ];
    for (const [name, locale, expected] of cases) {
        const page = await openPage(t, { locale });
        assert.equal(await page.evaluate(() => navigator.languages[0]), locale, `${name}: the browser's languages`);
        assert.equal(await example(page), expected, name);
    }

    // The browser announces new languages; the next result follows the first.
    const page = await openPage(t);
    await page.evaluate(() => {
        Object.defineProperty(navigator, 'languages', { value: ['de-DE', 'en-US'], configurable: true });
        window.dispatchEvent(new Event('languagechange'));
    });
    assert.equal(await example(page), '9.720.00');
});
