// The boxes' key rules in the page, with real key strokes: what the numeric
// boxes refuse, the material box's completion and gravity entry, Backspace
// and Delete, the drop-down list and the clipboard commands.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { boxState, cannot, controls, selectAllIn, selectedEntry, typeInto, usePage } from './harness.mjs';

const openPage = usePage();

test('the numeric boxes take digits, one point and Backspace, and nothing else', async (t) => {
    const page = await openPage(t);
    const c = controls(page);
    // At start the focus is in VolFactor with ".000" selected; a digit replaces it.
    assert.deepEqual(await boxState(c.volFactor), { text: '.000', selected: '.000', caret: 4 });
    await page.keyboard.type('5');
    assert.equal(await c.volFactor.inputValue(), '5');

    // name, keys typed into an empty Width (one press each), text after
    const cases = [
        ['digits and one point', ['8', '.', '2', '5'], '8.25'],
        ['second point refused', ['8', '.', '.', '5', '.'], '8.5'],
        ['point first', ['.', '5'], '.5'],
        ['signs, exponent, comma and space refused', ['-', '+', 'e', 'E', ',', ' ', 'a', '1'], '1'],
        ['Enter and Escape type nothing', ['4', 'Enter', 'Escape', '2'], '42'],
        ['clipboard and undo shortcuts do nothing', ['4', 'Control+a', 'Control+x', 'Control+v', 'Control+z', '2'], '42'],
        ['Backspace removes the character before the caret', ['1', '2', '3', 'Backspace', '4'], '124'],
        ['Ctrl+H types a backspace too', ['1', '2', 'Control+h', '7'], '17'],
        ['Delete and the caret keys keep their editing', ['1', '2', '3', 'Home', 'Delete', 'End', '9'], '239'],
        ['a character beyond ASCII is refused', ['1', 'é', '½', '2'], '12'],
    ];
    for (const [name, keys, expected] of cases) {
        await typeInto(page, c.width, '');
        // Characters that no key of the US layout types arrive as text.
        for (const key of keys) {
            if (/^[^\x00-\x7f]$/.test(key)) await page.keyboard.type(key);
            else await page.keyboard.press(key);
        }
        assert.equal(await c.width.inputValue(), expected, name);
    }

    // A selected point no longer counts against the new one.
    await typeInto(page, c.volFactor, '.000');
    await c.volFactor.evaluate((box) => box.setSelectionRange(0, 2));  // ".0"
    await page.keyboard.press('.');
    assert.equal(await c.volFactor.inputValue(), '.00');
    await c.volFactor.evaluate((box) => box.setSelectionRange(1, 3));  // "00"
    await page.keyboard.press('.');
    assert.equal(await c.volFactor.inputValue(), '.00', 'two zeros selected: the point stays single');
});

test('completion follows the list order, the typed case and the rules\' case-sensitive search', async (t) => {
    const page = await openPage(t);
    const c = controls(page);
    // name, keys typed on the wholly selected text, text, selected part, entry
    const cases = [
        ['q completes quartz', 'q', 'quartz 2.66', 'uartz 2.66', 'quartz 2.66'],
        ['qu keeps quartz', 'qu', 'quartz 2.66', 'artz 2.66', 'quartz 2.66'],
        ['x after q is refused', 'qx', 'quartz 2.66', 'uartz 2.66', 'quartz 2.66'],
        ['g finds GGG first, keeping the typed case', 'g', 'gGG 7.02', 'GG 7.02', 'GGG 7.02'],
        ['g then a reaches gahnite', 'ga', 'gahnite 4.55', 'hnite 4.55', 'gahnite 4.55'],
        ['G then a is refused: no entry begins with Ga', 'Ga', 'GGG 7.02', 'GG 7.02', 'GGG 7.02'],
        ['so completes SOAP', 'so', 'soAP 5.50', 'AP 5.50', 'SOAP 5.50'],
        ['sod reaches sodalite', 'sod', 'sodalite 2.15 - 2.30', 'alite 2.15 - 2.30', 'sodalite 2.15 - 2.30'],
        ['CZ cannot be typed', 'cz', 'calcite 2.71', 'alcite 2.71', 'calcite 2.71'],
        ['a capital keeps its case', 'Q', 'Quartz 2.66', 'uartz 2.66', 'quartz 2.66'],
    ];
    for (const [name, keys, text, selected, entry] of cases) {
        await typeInto(page, c.material, keys);
        const state = await boxState(c.material);
        assert.deepEqual([state.text, state.selected], [text, selected], name);
        assert.equal(await selectedEntry(page), entry, `${name}: entry`);
    }

    // 'u' after "q" keeps the same entry: the list's selected row, which a
    // screen reader announces, is not touched. Backspace takes the
    // completion away and leaves no entry selected.
    await typeInto(page, c.material, 'q');
    await page.evaluate(() => {
        window.selectionMarks = [];
        new MutationObserver((records) => {
            for (const { target } of records) {
                const marked = target.getAttribute('aria-selected');
                window.selectionMarks.push(`${target.textContent}: ${marked}`);
            }
        }).observe(document.getElementById('MaterialList'),
                   { subtree: true, attributeFilter: ['aria-selected'] });
    });
    await page.keyboard.type('u');
    assert.deepEqual(await boxState(c.material), { text: 'quartz 2.66', selected: 'artz 2.66', caret: 11 });
    assert.deepEqual(await page.evaluate(() => window.selectionMarks), [], 'same entry: no row marked');
    await page.keyboard.press('Backspace');
    assert.deepEqual(await page.evaluate(() => window.selectionMarks), ['quartz 2.66: false'],
                     'Backspace unmarks the entry');
    assert.equal(await selectedEntry(page), null, 'and leaves no entry selected');
});

test('gravity entry takes digits, one dash, points and spaces by its rules', async (t) => {
    const page = await openPage(t);
    const c = controls(page);
    // At the end of the starting text nothing but Backspace is taken; at its
    // start a letter passes the rules and is inserted.
    await c.material.focus();
    await page.keyboard.press('End');
    await page.keyboard.type('q5 -');
    assert.equal(await c.material.inputValue(), 'Material');
    await page.keyboard.press('Home');
    await page.keyboard.type('q');
    assert.deepEqual(await boxState(c.material), { text: 'qMaterial', selected: '', caret: 1 });
    assert.equal(await selectedEntry(page), null);

    await typeInto(page, c.material, '3.5 - 4.2');
    assert.equal(await c.material.inputValue(), '3.5 - 4.2');
    assert.equal(await selectedEntry(page), null);
    for (const refused of [' ', '-', '.', 'q']) await page.keyboard.press(refused);
    await page.keyboard.press('7');
    assert.equal(await c.material.inputValue(), '3.5 - 4.27', 'only the digit was taken');

    // name, keys on a fresh text, text after
    const cases = [
        ['a gravity begins with a digit', ['.', '-', ' ', 'x', '0', '.', '5'], '0.5'],
        ['no third space', ['3', ' ', ' ', '-', ' ', ' ', '4'], '3 - 4'],
        ['the point is judged after the dash', ['3', '.', '5', '-', '4', '.', '2', '.'], '3.5-4.2'],
    ];
    for (const [name, keys, expected] of cases) {
        await selectAllIn(page, c.material);
        for (const key of keys) await page.keyboard.press(key);
        assert.equal(await c.material.inputValue(), expected, name);
    }

});

test('Delete, Backspace and choosing from the list keep the entry and NumericMode right', async (t) => {
    const page = await openPage(t);
    const c = controls(page);
    // Down on the closed box chooses the first entry, then the next.
    await c.material.focus();
    await page.keyboard.press('ArrowDown');
    assert.equal(await selectedEntry(page), 'achroite (tourmaline) 3.03 - 3.10');
    await page.keyboard.press('ArrowDown');
    assert.deepEqual(await boxState(c.material),
                     { text: 'actinolite 3.00 - 3.44', selected: 'actinolite 3.00 - 3.44', caret: 22 });
    await page.keyboard.press('ArrowUp');
    assert.equal(await selectedEntry(page), 'achroite (tourmaline) 3.03 - 3.10');

    // Delete edits the text: no entry stays selected.
    await page.keyboard.press('End');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('Delete');
    assert.equal(await c.material.inputValue(), 'achroite (tourmaline) 3.03 - 3.1');
    assert.equal(await selectedEntry(page), null);

    // The list drops down with Alt+Down, 8 entries of 13 pixels high, and a
    // click chooses.
    await page.keyboard.press('Alt+ArrowDown');
    assert.equal(await c.material.getAttribute('aria-expanded'), 'true');
    const list = await c.materialList.boundingBox();
    assert.equal(Math.round(list.height), 8 * 13 + 2);
    assert.equal(await page.getByRole('option').count(), 203);
    const quartz = page.getByRole('option', { name: 'quartz 2.66' });
    await quartz.scrollIntoViewIfNeeded();
    await quartz.click();
    assert.equal(await c.material.getAttribute('aria-expanded'), 'false');
    assert.equal(await selectedEntry(page), 'quartz 2.66');
    assert.equal(await c.material.inputValue(), 'quartz 2.66');

    // After a gravity, a chosen entry leaves NumericMode at 1: a digit at its
    // end is taken and the entry is gone; a letter is refused.
    // The list drops down with no row highlighted: the first Down reaches
    // the first entry.
    await typeInto(page, c.material, '3');
    await page.keyboard.press('Alt+ArrowDown');
    for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    assert.equal(await c.material.inputValue(), 'adamite 4.32 - 4.48');
    await page.keyboard.press('End');
    await page.keyboard.type('5x');
    assert.equal(await c.material.inputValue(), 'adamite 4.32 - 4.485');
    assert.equal(await selectedEntry(page), null);

    // Emptied by Backspace, the box is back in name entry.
    await selectAllIn(page, c.material);
    await page.keyboard.press('Backspace');
    await page.keyboard.type('q');
    assert.equal(await c.material.inputValue(), 'quartz 2.66');
});

test('Ctrl+C, Ctrl+V and Ctrl+X copy, paste and cut once in the material box', async (t) => {
    const page = await openPage(t, { permissions: ['clipboard-read', 'clipboard-write'] });
    const c = controls(page);
    const clipboard = () => page.clipboard.read();

    await typeInto(page, c.material, 'ru');  // "ru[bellite (tourmaline) 3.03 - 3.10]"
    await page.keyboard.press('Control+c');
    assert.equal(await clipboard(), 'bellite (tourmaline) 3.03 - 3.10');
    assert.equal(await selectedEntry(page), 'rubellite (tourmaline) 3.03 - 3.10', 'copy changes nothing');

    await page.keyboard.press('Control+x');
    assert.equal(await c.material.inputValue(), 'ru');
    assert.equal(await clipboard(), 'bellite (tourmaline) 3.03 - 3.10');
    assert.equal(await selectedEntry(page), null, 'cut is an edit');

    await page.keyboard.press('Control+v');
    assert.equal(await c.material.inputValue(), 'rubellite (tourmaline) 3.03 - 3.10', 'pasted once');
    await page.keyboard.press('Control+v');
    assert.equal(await c.material.inputValue(),
                 'rubellite (tourmaline) 3.03 - 3.10bellite (tourmaline) 3.03 - 3.10');

    // Pasted text is not filtered, and a gravity pasted over the starting
    // text while in name entry cannot be extended at its end.
    await page.clipboard.write('2.5-x');
    await selectAllIn(page, c.material);
    await page.keyboard.press('Control+v');
    await page.keyboard.type('7');
    assert.equal(await c.material.inputValue(), '2.5-x');

    // Undo has no shortcut here.
    await page.keyboard.press('Control+z');
    assert.equal(await c.material.inputValue(), '2.5-x');

    // The model reads characters beyond ASCII as '?'; the box keeps them
    // through a paste, an edit beside them and a copy.
    await page.clipboard.write('Größe 3');
    await selectAllIn(page, c.material);
    await page.keyboard.press('Control+v');
    await page.keyboard.press('Backspace');
    assert.equal(await c.material.inputValue(), 'Größe ');
    await page.keyboard.press('Home');
    await page.keyboard.press('Shift+End');
    await page.keyboard.press('Control+c');
    assert.equal(await clipboard(), 'Größe ');
});

test('text that comes without key strokes goes through the same rules, character by character', async (t) => {
    if (cannot(t, 'insert-text')) return;
    const page = await openPage(t);
    const c = controls(page);
    // A phone's keyboard or an input method hands the page text, not keys.
    await typeInto(page, c.width, '');
    await page.keyboard.insertText('1-2.5.');
    assert.equal(await c.width.inputValue(), '12.5');
    await selectAllIn(page, c.material);
    await page.keyboard.insertText('3.5 x- 4');
    assert.equal(await c.material.inputValue(), '3.5 - 4');
    await selectAllIn(page, c.material);
    await page.keyboard.insertText('qu');
    assert.deepEqual(await boxState(c.material), { text: 'quartz 2.66', selected: 'artz 2.66', caret: 11 });
    assert.equal(await selectedEntry(page), 'quartz 2.66');
});

test('a drop lands in the material box as a paste does; the numeric boxes refuse it', async (t) => {
    if (cannot(t, 'drag')) return;
    const page = await openPage(t);
    const c = controls(page);
    // Text dragged in from elsewhere: an element of the test's own that
    // carries it as plain text.
    await page.evaluate(() => {
        const source = document.createElement('div');
        source.id = 'drag-source';
        source.textContent = 'dragged';
        source.draggable = true;
        Object.assign(source.style, { position: 'fixed', left: '0', bottom: '0', width: '80px' });
        source.addEventListener('dragstart',
                                (event) => event.dataTransfer.setData('text/plain', '-1e3x abc'));
        document.body.append(source);
    });
    const source = page.locator('#drag-source');
    await typeInto(page, c.volFactor, '.3');
    await typeInto(page, c.material, 'qu');
    assert.equal(await selectedEntry(page), 'quartz 2.66');

    for (const name of ['volFactor', 'width']) {
        const before = await c[name].inputValue();
        await source.dragTo(c[name]);
        assert.equal(await c[name].inputValue(), before, `${name} refuses the drop`);
    }
    // Dropped before the completed text: Chromium takes no drop onto the
    // box's own selection.
    await source.dragTo(c.material, { targetPosition: { x: 4, y: 8 } });
    assert.equal(await c.material.inputValue(), '-1e3x abcquartz 2.66', 'dropped unjudged');
    assert.equal(await selectedEntry(page), null, 'a drop is an edit, as a paste is');
});
