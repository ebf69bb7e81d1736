// Dead keys and an input method's text in the boxes: real X key presses
// through the keyboard layout and GTK's input method (WebKit), or Chromium's
// own input-method interface. The browser edits the box itself while it
// composes, and none of that may cost the user text that the key rules
// would keep. The composed character is judged as a typed one.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { boxState, cannot, controls, selectAllIn, selectedEntry, typeInto, usePage } from './harness.mjs';

const openPage = usePage();
const international = { layout: 'us', variant: 'intl' };
// selectAllIn selects from the end back to the start: where the selection is
// kept, its caret stays at the start too.
const direction = (box) => box.evaluate((element) => element.selectionDirection);

test('a dead key keeps the selection, and its composed character is judged as typed', async (t) => {
    if (cannot(t, 'x-keys')) return;
    const page = await openPage(t);
    const c = controls(page);
    // name, box, X keys on the wholly selected text, text, selected part, entry
    const cases = [
        ['´ e: é is refused, "Material" stays wholly selected', 'material', ['dead_acute', 'e'],
         'Material', 'Material', null],
        ['´ q: the lone ´ is refused, q completes quartz', 'material', ['dead_acute', 'q'],
         'quartz 2.66', 'uartz 2.66', 'quartz 2.66'],
        ['´ 5 in VolFactor: ´ refused, the digit replaces the text', 'volFactor', ['dead_acute', '5'],
         '5', '', null],
        ['´ e in VolFactor: refused, ".000" stays selected', 'volFactor', ['dead_acute', 'e'],
         '.000', '.000', null],
    ];
    for (const [name, box, keys, text, selected, entry] of cases) {
        await c.clearForm.click();
        await selectAllIn(page, c[box]);
        await page.xKeys(keys, international);
        const state = await boxState(c[box]);
        assert.deepEqual([state.text, state.selected], [text, selected], name);
        if (selected === text) assert.equal(await direction(c[box]), 'backward', `${name}: caret`);
        assert.equal(await selectedEntry(page), entry, `${name}: entry`);
    }
});

test('an input method\'s text never deletes what the rules keep, and is judged as typed', async (t) => {
    if (cannot(t, 'composition')) return;
    const page = await openPage(t);
    const c = controls(page);
    // name, box, keys typed first (on the wholly selected text), character
    // composed, text, selected part
    const cases = [
        ['an emoji over the whole of "Material"', 'material', null, '💎', 'Material', 'Material'],
        ['an emoji over the whole of ".000"', 'volFactor', null, '💎', '.000', '.000'],
        ['an emoji after a completed "q"', 'material', 'q', '💎', 'quartz 2.66', 'uartz 2.66'],
        ['a composed u after "q" completes as a typed one', 'material', 'q', 'u', 'quartz 2.66', 'artz 2.66'],
        ['a composed 7 in Width is a digit like any', 'width', '8', '7', '87', ''],
    ];
    for (const [name, box, typed, composed, text, selected] of cases) {
        await c.clearForm.click();
        if (typed !== null) await typeInto(page, c[box], typed);
        else await selectAllIn(page, c[box]);
        await page.compose(composed);
        const state = await boxState(c[box]);
        assert.deepEqual([state.text, state.selected], [text, selected], name);
        if (selected === text) assert.equal(await direction(c[box]), 'backward', `${name}: caret`);
    }
});
