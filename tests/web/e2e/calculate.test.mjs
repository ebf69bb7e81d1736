// Calculate and Clear Form in the page, typed with real key strokes: the
// worked examples, typed gravities and ranges, the invalid-gravity message
// and both error reports.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { controls, engine, selectAllIn, selectedEntry, typeInto, usePage } from './harness.mjs';

const openPage = usePage();

// Fills the three boxes key by key; material is typed on its wholly selected
// text, so that a name completes and a digit starts a gravity.
async function fill(page, { volFactor, width, material }) {
    const c = controls(page);
    if (volFactor !== undefined) await typeInto(page, c.volFactor, volFactor);
    if (width !== undefined) await typeInto(page, c.width, width);
    if (material !== undefined) await typeInto(page, c.material, material);
}

// Calculate from the keyboard: Tab to the button and press Space.
async function calculateByKeyboard(page) {
    const c = controls(page);
    await c.material.focus();
    await page.keyboard.press('Tab');
    assert.equal(await c.calculate.evaluate((b) => b === document.activeElement), true);
    await page.keyboard.press('Space');
}

test('the worked examples and typed gravities give the core\'s result texts', async (t) => {
    const page = await openPage(t);
    const c = controls(page);
    // name, volume factor, width, material keys, entry selected, result
    const cases = [
        ['quartz by completion', '.300', '8', 'qu', 'quartz 2.66', '2.04'],
        ['ruby range', '.285', '6.5', 'ruby', 'ruby (corundum) 4.00 - 4.10', '1.57 - 1.60'],
        ['diopside equal range', '.300', '8', 'diop', 'diopside 3.20 - 3.20', '2.46 - 2.46'],
        ['typed range with spaces', '.25', '7', '2.5 - 2.7', null, '1.07 - 1.16'],
        ['glass over the limit', '.6', '100', 'gl', 'glass 2.50 - 5.00', 'Larger than 9,999.9 carats!'],
        ['zero volume on a range shows one weight', '.000', '8', 'ac', 'achroite (tourmaline) 3.03 - 3.10', '0.00'],
        ['typed single gravity', '.300', '8', '2.66', null, '2.04'],
        ['reversed range keeps its order', '.300', '8', '3-2', null, '2.30 - 1.54'],
        ['high of zero is no high', '.300', '8', '2.5-0', null, '1.92'],
        ['thousands grouped', '1', '60', '9', null, '9,720.00'],
    ];
    for (const [name, volFactor, width, material, entry, expected] of cases) {
        await fill(page, { volFactor, width, material });
        assert.equal(await selectedEntry(page), entry, `${name}: selected entry`);
        await c.calculate.click();
        assert.equal(await c.result.inputValue(), expected, name);
        assert.equal(await c.message.count(), 0, `${name}: no message`);
    }
});

test('an invalid typed gravity shows the plain message once, and Result keeps its text', async (t) => {
    const page = await openPage(t);
    const c = controls(page);
    // name, volume factor, width, material keys (on a fresh text), or null to keep "Material"
    const cases = [
        ['starting text is no number', '.000', '8', null],
        ['range with an empty high part', '.3', '8', '2.5-'],
        ['range ending in a spaced dash', '.3', '8', '3.5 -'],
    ];
    for (const [name, volFactor, width, material] of cases) {
        await c.clearForm.click();
        await fill(page, { volFactor, width, material: material ?? undefined });
        await calculateByKeyboard(page);
        await c.message.waitFor();
        assert.equal(await c.message.getByText('Please enter valid specific gravity value!', { exact: true }).count(), 1, name);
        assert.equal(await c.message.getByRole('button', { name: 'OK' }).count(), 1, `${name}: one OK`);
        // The focus is on OK; Enter closes, and the focus goes back to Calculate.
        assert.equal(await c.message.getByRole('button', { name: 'OK' }).evaluate((b) => b === document.activeElement), true);
        await page.keyboard.press('Enter');
        await c.message.waitFor({ state: 'hidden' });
        assert.equal(await c.calculate.evaluate((b) => b === document.activeElement), true, `${name}: focus back`);
        assert.equal(await c.result.inputValue(), 'Result', `${name}: Result unchanged`);
    }
});

test('nothing happens while the width or volume factor box is empty', async (t) => {
    const page = await openPage(t);
    const c = controls(page);
    // At start: width empty, material "Material" (invalid), still no message.
    await c.calculate.click();
    await fill(page, { width: '8', volFactor: '' });
    await c.calculate.click();
    assert.equal(await c.message.count(), 0);
    assert.equal(await c.result.inputValue(), 'Result');
});

test('a width that is no number and an overflow are reported with the full stop', async (t) => {
    const page = await openPage(t);
    const c = controls(page);
    const report = c.message;
    await fill(page, { volFactor: '.3', material: 'qu' });

    await t.test('a pasted width that is no number', async (t) => {
        // Text that the key rules would refuse reaches a numeric box by
        // Shift+Insert, which pastes unfiltered; it is copied from the Result
        // box, which has no rules.
        const text = '1.5.2';
        await typeInto(page, c.result, text);
        await page.keyboard.press('Shift+Home');
        await page.keyboard.press('Control+c');
        await c.width.focus();
        await page.keyboard.press('End');
        await page.keyboard.press('Shift+Home');
        await page.keyboard.press('Shift+Insert');
        assert.equal(await c.width.inputValue(), text, 'pasted unfiltered');

        await c.calculate.click();
        await report.waitFor();
        assert.equal(await report.getByRole('img', { name: 'Error' }).count(), 1, 'the stop sign');
        assert.equal(await report.getByText("'1.5.2' is not a valid floating point value.", { exact: true }).count(), 1);
        await report.getByRole('button', { name: 'OK' }).click();
        await report.waitFor({ state: 'hidden' });
        assert.equal(await c.result.inputValue(), '1.5.2', 'Result keeps its text');
    });

    await t.test('a width whose cube overflows', async () => {
        // A width of 110 nines fits the extended range but its cube no double.
        await typeInto(page, c.width, '9'.repeat(110));
        await c.result.fill('Result');
        await c.calculate.click();
        await report.waitFor();
        assert.equal(await report.getByRole('img', { name: 'Error' }).count(), 1, 'the stop sign');
        assert.equal(await report.getByText('Floating point overflow.', { exact: true }).count(), 1);
        await page.keyboard.press('Escape');  // OK is the cancel button too
        await report.waitFor({ state: 'hidden' });
        assert.equal(await c.result.inputValue(), 'Result');
    });
});

test('Clear Form restores the four texts, forgets the entry and keeps gravity entry', async (t) => {
    const page = await openPage(t);
    const c = controls(page);
    await fill(page, { volFactor: '.300', width: '8', material: 'qu' });
    await c.calculate.click();
    assert.equal(await c.result.inputValue(), '2.04');

    await c.clearForm.click();
    assert.deepEqual(
        [await c.volFactor.inputValue(), await c.width.inputValue(), await c.material.inputValue(),
         await c.result.inputValue()],
        ['.000', '', 'Material', 'Result']);
    assert.equal(await selectedEntry(page), null);
    assert.equal(await page.getByRole('option', { includeHidden: true }).count(), 203,
                 'the list keeps its entries');
    // Calculate now does nothing: the width is empty.
    await c.calculate.click();
    assert.equal(await c.result.inputValue(), 'Result');

    // Gravity entry survives Clear Form: after "3" and Clear Form, the caret
    // at the end of "Material" takes a digit, which name entry would refuse.
    await typeInto(page, c.material, '3');
    await c.clearForm.click();
    await c.material.focus();
    await page.keyboard.press('End');
    await page.keyboard.type('5');
    assert.equal(await c.material.inputValue(), 'Material5');
});

test('a NUL character pasted into a box is reported whole, drawn as its symbol', async (t) => {
    const page = await openPage(t, { permissions: ['clipboard-read', 'clipboard-write'] });
    const c = controls(page);
    await fill(page, { volFactor: '.3', width: '8', material: 'qu' });
    // Firefox takes every NUL out of pasted text before the page sees it,
    // and WebKit's clipboard, as the test reaches it (Ctrl+C in a box of its
    // own), carries none either: the rest is pasted, and there is nothing
    // left to report.
    const dropsNul = engine !== 'chromium';
    // box, text pasted with Shift+Insert (unfiltered), the report
    const cases = [
        ['width', '12\u00003.5', "'12\u24003.5' is not a valid floating point value."],
        ['volFactor', '\u00008', "'\u24008' is not a valid floating point value."],
    ];
    for (const [name, text, expected] of cases) {
        const box = c[name];
        await page.clipboard.write(text);
        await selectAllIn(page, box);
        await page.keyboard.press('Shift+Insert');
        if (dropsNul) {
            assert.equal(await box.inputValue(), text.replace('\0', ''), `${name}: pasted without the NUL`);
            await typeInto(page, box, '8');
            continue;
        }
        assert.equal(await box.inputValue(), text, `${name}: pasted whole`);
        await c.calculate.click();
        await c.message.waitFor();
        assert.equal(await c.message.getByText(expected, { exact: true }).count(), 1, expected);
        await c.message.getByRole('button', { name: 'OK' }).click();
        await c.message.waitFor({ state: 'hidden' });
        await typeInto(page, box, '8');
    }

    // In the material box the model reads the NUL as a character like any
    // other: Backspace after it takes one character and leaves the rest.
    await page.clipboard.write('ab\u0000cd');
    await selectAllIn(page, c.material);
    await page.keyboard.press('Control+v');
    await page.keyboard.press('End');
    await page.keyboard.press('Backspace');
    assert.equal(await c.material.inputValue(), dropsNul ? 'abc' : 'ab\u0000c');
});
