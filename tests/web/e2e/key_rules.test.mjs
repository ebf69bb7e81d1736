// The boxes' key rules in the page, with real key strokes: the key sequences
// every edition types, then what only the page has to show: its list's
// selected row, the drop-down list, the clipboard and text without keys.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { boxState, cannot, controls, engine, selectAllIn, selectedEntry, typeInto, usePage } from './harness.mjs';

const openPage = usePage();

// The rows of tests/key_sequences.json, every edition's key sequences, typed
// into the page one after another, each box put back to the row's start by
// script: an edit as a paste is, so that no entry stays selected and
// NumericMode is 0. NumericMode and the change events are the model's own
// state, which the page does not show; the model's and the window's tests
// check them.
const table = JSON.parse(fs.readFileSync(new URL('../../key_sequences.json', import.meta.url), 'utf8'));

// "qu<Ctrl+Shift+Z>" -> ['q', 'u', 'Control+Shift+z'], in the harness's names.
function strokes(keys) {
    const names = { Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown', Ctrl: 'Control' };
    return [...keys.matchAll(/<([^>]+)>|./gu)].map(([whole, named]) => {
        if (named === undefined) return { text: whole };
        const parts = named.split('+').map((part) => names[part] ?? part);
        const key = parts.pop();
        return { press: [...parts, key.length === 1 ? key.toLowerCase() : key].join('+') };
    });
}

// "ab[cd]" -> ['abcd', 2, 4]; "ab|" -> ['ab', 2, 2].
function unmarked(marked) {
    const open = marked.indexOf('[');
    if (open >= 0) {
        const text = marked.replace('[', '').replace(']', '');
        return [text, open, marked.indexOf(']') - 1];
    }
    const caret = marked.indexOf('|');
    return [marked.replace('|', ''), caret, caret];
}

test('the key sequences that every edition types', async (t) => {
    const page = await openPage(t, { permissions: ['clipboard-read', 'clipboard-write'] });
    const c = controls(page);
    const boxes = { Material: c.material, VolFactor: c.volFactor, Width: c.width };
    for (const row of table.rows) {
        await t.test(row.name, async (st) => {
            const skip = row.skip?.[engine];
            if (skip) {
                st.skip(skip);
                return;
            }
            await c.volFactor.fill(row.volFactor ?? '.000');
            await c.width.fill(row.width ?? '');
            if (row.clipboard !== undefined) await page.clipboard.write(row.clipboard);
            const box = boxes[row.box];
            const [text, anchor, caret] = unmarked(row.start);
            await box.fill('');
            await box.fill(text);
            await box.evaluate((element, [from, to]) => element.setSelectionRange(from, to), [anchor, caret]);

            for (const stroke of strokes(row.keys)) {
                if (stroke.press) await page.keyboard.press(stroke.press);
                else await page.keyboard.type(stroke.text);
            }
            const marked = await box.evaluate((element) => {
                const { value, selectionStart: start, selectionEnd: end } = element;
                return start === end ? `${value.slice(0, start)}|${value.slice(start)}`
                    : `${value.slice(0, start)}[${value.slice(start, end)}]${value.slice(end)}`;
            });
            assert.equal(marked, row.text);
            if ('entry' in row) assert.equal(await selectedEntry(page), row.entry, 'entry');
            if (row.result !== undefined) {
                await c.calculate.click();
                assert.equal(await c.result.inputValue(), row.result, 'result');
            }
        });
    }
});

test('the focus starts in VolFactor with its text selected', async (t) => {
    const page = await openPage(t);
    const c = controls(page);
    assert.deepEqual(await boxState(c.volFactor), { text: '.000', selected: '.000', caret: 4 });
    await page.keyboard.type('5');
    assert.equal(await c.volFactor.inputValue(), '5');
});

test('a completion that keeps its entry leaves the list\'s selected row alone', async (t) => {
    const page = await openPage(t);
    const c = controls(page);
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
