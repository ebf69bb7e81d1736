// The boxes apply the model's edits in the page: a character beyond the BMP
// (two UTF-16 units) goes whole, and a key that changes nothing leaves the
// selection as the user made it, direction included.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { boxState, controls, selectAllIn, typeInto, usePage } from './harness.mjs';

const openPage = usePage();
const gem = '\u{1F48E}';

// The box's selection with its direction, as the next Shift+arrow moves it.
const direction = (locator) => locator.evaluate((box) => box.selectionDirection);

test('Backspace after a pasted character beyond the BMP removes it whole, in every box', async (t) => {
    const page = await openPage(t, { permissions: ['clipboard-read', 'clipboard-write'] });
    const c = controls(page);

    await page.clipboard.write(`ab${gem}`);
    await selectAllIn(page, c.material);
    await page.keyboard.press('Control+v');
    await page.keyboard.press('Backspace');
    assert.deepEqual(await boxState(c.material), { text: 'ab', selected: '', caret: 2 });

    // Pasted unfiltered with Shift+Insert; Delete and Right are the box's own.
    await page.clipboard.write(`${gem}${gem}`);
    for (const name of ['volFactor', 'width']) {
        const box = c[name];
        await selectAllIn(page, box);
        await page.keyboard.press('Shift+Insert');
        assert.equal(await box.inputValue(), `${gem}${gem}`, `${name}: pasted`);
        for (const key of ['Home', 'Delete', 'ArrowRight', 'Backspace']) await page.keyboard.press(key);
        assert.deepEqual(await boxState(box), { text: '', selected: '', caret: 0 }, name);
    }
    // Nothing half a character long reaches the calculation either.
    await typeInto(page, c.width, '8');
    await selectAllIn(page, c.volFactor);
    await page.keyboard.press('Shift+Insert');
    for (const key of ['End', 'Backspace', 'Backspace', '.', '3']) await page.keyboard.press(key);
    await typeInto(page, c.material, 'qu');
    await c.calculate.click();
    assert.equal(await c.result.inputValue(), '2.04');
});

test('a refused key and Ctrl+C keep a backward selection, in every box', async (t) => {
    const page = await openPage(t, { permissions: ['clipboard-read', 'clipboard-write'] });
    const c = controls(page);
    // box, the key that changes nothing
    const cases = [
        ['material', 'x'], ['material', 'Control+c'],
        ['width', 'x'], ['width', 'Control+c'],
        ['volFactor', '.'], ['volFactor', 'Control+c'],
    ];
    for (const [name, key] of cases) {
        const box = c[name];
        await typeInto(page, box, '');
        const typed = name === 'volFactor' ? ['1', '.', '2'] : ['1', '2'];
        for (const k of typed) await page.keyboard.press(k);
        await page.keyboard.press('Shift+ArrowLeft');
        await page.keyboard.press(key);
        assert.equal(await direction(box), 'backward', `${name}, ${key}: still backward`);
        await page.keyboard.press('Shift+ArrowRight');
        await page.keyboard.press('5');
        const expected = typed.join('') + '5';
        assert.equal(await box.inputValue(), expected, `${name}, ${key}`);
    }
});

test('the session of a refused key then a calculation gives the desktop\'s result', async (t) => {
    const page = await openPage(t);
    const c = controls(page);
    await typeInto(page, c.volFactor, '.3');
    await typeInto(page, c.width, '8');
    await typeInto(page, c.material, '');
    for (const key of ['1', '2', 'Shift+ArrowLeft', 'x', 'Shift+ArrowRight', '5']) await page.keyboard.press(key);
    assert.equal(await c.material.inputValue(), '125');
    await c.calculate.click();
    assert.equal(await c.result.inputValue(), '96.00');
});
