// The page on a screen narrower than the window (411 px), or a touch screen
// under 600 px: the same controls in one column, legible and large enough to
// touch, in the same tab order, and the dialogs within the screen's width.
// Elsewhere the desktop's places and sizes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cannot, controls, tabOrder, typeInto, usePage } from './harness.mjs';

const openPage = usePage();
const phone = (width, height = 667) =>
    ({ viewport: { width, height }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });

// The visible elements with text of their own whose font is under 16 px, and
// those of `selector` that are less than 44 px tall or wide.
const tooSmall = (page, selector) => page.evaluate((targets) => {
    const visible = (element) => element.getClientRects().length > 0 &&
        getComputedStyle(element).visibility === 'visible' && !element.closest('.visually-hidden');
    const small = [];
    for (const element of document.querySelectorAll('body *')) {
        const ownText = [...element.childNodes].some((node) =>
            node.nodeType === Node.TEXT_NODE && node.textContent.trim() !== '') ||
            ((element.tagName === 'INPUT') && element.value !== '');
        const size = parseFloat(getComputedStyle(element).fontSize);
        if (ownText && visible(element) && size < 16)
            small.push(`text ${element.id || element.textContent.trim().slice(0, 20)}: ${size}px`);
    }
    for (const element of document.querySelectorAll(targets)) {
        if (!visible(element)) continue;
        const box = element.getBoundingClientRect();
        if (box.width < 44 || box.height < 44) {
            small.push(`target ${element.id || element.getAttribute('aria-label') || element.textContent.trim()}: ` +
                       `${box.width.toFixed(1)} x ${box.height.toFixed(1)}`);
        }
    }
    return small;
}, selector);

// Left, right, top and bottom of an element, in CSS pixels of the screen.
const edges = (locator) => locator.evaluate((element) => {
    const box = element.getBoundingClientRect();
    return { left: box.left, right: box.right, top: box.top, bottom: box.bottom };
});

test('on a phone the controls stand in one column, legible and large enough to touch', async (t) => {
    if (cannot(t, 'narrow-screen') || cannot(t, 'touch')) return;
    for (const width of [320, 375, 410]) {
        const page = await openPage(t, phone(width));
        const c = controls(page);
        const column = [c.volFactor, c.width, page.locator('#Material'), c.calculate, c.clearForm, c.result];
        let previous = null;
        for (const control of column) {
            const box = await edges(control);
            assert.ok(box.left >= 0 && box.right <= width, `${width}: within the screen: ${JSON.stringify(box)}`);
            if (previous) assert.ok(box.top >= previous.bottom, `${width}: below the one before`);
            previous = box;
        }
        assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), width,
                     `${width}: nothing wider than the screen`);
        assert.deepEqual(await tooSmall(page, 'input, button:not([tabindex="-1"]), .drop-button, .menu-title'),
                         [], `${width}: main window`);

        // The list's rows are touch targets too; so are the menu's entries.
        await c.material.focus();
        await page.keyboard.press('Alt+ArrowDown');
        assert.deepEqual(await tooSmall(page, '.drop-list li'), [], `${width}: list`);
        await page.keyboard.press('Escape');
        await page.getByRole('menuitem', { name: 'Help' }).tap();
        assert.deepEqual(await tooSmall(page, '.menu-item'), [], `${width}: menu`);
    }
});

test('on a phone the tab order is the window\'s and the worked example works by touch', async (t) => {
    if (cannot(t, 'narrow-screen') || cannot(t, 'touch')) return;
    const page = await openPage(t, phone(375));
    const c = controls(page);
    assert.deepEqual(await tabOrder(page), ['Volume Factor', 'Width in MM', 'Material', 'Calculate', 'Clear Form',
                             'Result', 'Volume Factor']);

    await c.volFactor.tap();
    await typeInto(page, c.volFactor, '.300');
    await c.width.tap();
    await typeInto(page, c.width, '8');
    await c.material.tap();
    await typeInto(page, c.material, 'qu');
    await c.calculate.tap();
    assert.equal(await c.result.inputValue(), '2.04');

    // A touch on a row of the list chooses it.
    await page.locator('#Material .drop-button').tap();
    await page.getByRole('option', { name: 'ruby (corundum) 4.00 - 4.10' }).tap();
    assert.equal(await c.material.inputValue(), 'ruby (corundum) 4.00 - 4.10');
    await c.calculate.tap();
    assert.equal(await c.result.inputValue(), '3.07 - 3.15');
});

test('on a phone the About window and the messages fit the screen\'s width, legibly', async (t) => {
    if (cannot(t, 'narrow-screen') || cannot(t, 'touch')) return;
    for (const width of [320, 375]) {
        const page = await openPage(t, phone(width, 568));
        const c = controls(page);
        const within = async (locator, name) => {
            const box = await edges(locator);
            assert.ok(box.left >= 0 && box.right <= width && box.top >= 0 && box.bottom <= 568,
                      `${width}: ${name} within the screen: ${JSON.stringify(box)}`);
        };
        await page.getByRole('menuitem', { name: 'Help' }).tap();
        await page.getByRole('menuitem', { name: 'About' }).tap();
        await c.about.waitFor();
        await within(c.about, 'About');
        // Not scaled down to fit: the page's size is the size one reads.
        assert.equal(await c.about.evaluate((d) => d.style.zoom), '');
        assert.deepEqual(await tooSmall(page, '#AboutBox button:not([tabindex="-1"]), #AboutBox a, .close-button'),
                         [], `${width}: About`);
        await c.about.getByRole('button', { name: 'Close', exact: true }).tap();
        await c.about.waitFor({ state: 'hidden' });

        // The longest message: Result's error report for an overflow.
        await typeInto(page, c.width, '9'.repeat(110));
        await typeInto(page, c.material, '2.5');
        await c.calculate.tap();
        await c.message.waitFor();
        await within(c.message, 'error report');
        assert.deepEqual(await tooSmall(page, '.message button'), [], `${width}: message`);
        await c.message.getByRole('button', { name: 'OK' }).tap();
        await c.message.waitFor({ state: 'hidden' });
    }
});

test('from the window\'s width on, the desktop\'s places and sizes stand, but for phones', async (t) => {
    // viewport width, a touch screen without a mouse, VolFactor's place and
    // size relative to the client area (null: the phone's layout)
    const desktop = [16, 48, 70, 21];
    const cases = [
        [411, false, desktop],
        [1024, false, desktop],
        [600, true, desktop],
        [410, false, null],
        [412, true, null],
        [599, true, null],
    ];
    for (const [width, touch, expected] of cases) {
        await t.test(`${width} px, touch ${touch}`, async (t) => {
            if (width < 411 && cannot(t, 'narrow-screen')) return;
            if (touch && cannot(t, 'touch')) return;
            const page = await openPage(t, touch ? phone(width, 600) : { viewport: { width, height: 600 } });
            const client = await page.locator('#ClientArea').boundingBox();
            const box = await controls(page).volFactor.boundingBox();
            const place = [box.x - client.x, box.y - client.y, box.width, box.height];
            if (expected) assert.deepEqual(place, expected, `${width} px, touch ${touch}`);
            else assert.ok(box.height >= 44 && box.width > 70, `${width} px, touch ${touch}: the phone's layout, ${place}`);
        });
    }
});
