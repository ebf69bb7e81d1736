// The material box's list keys in the page, with real key strokes: the
// closed box and the dropped-down list, typing with the list down, Escape,
// and where a reopened list stands. The same rows as the desktop's window
// test of the list.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { controls, selectedEntry, typeInto, usePage } from './harness.mjs';

const openPage = usePage();

const quartz = 'quartz 2.66';
const achroite = 'achroite (tourmaline) 3.03 - 3.10';
const pyroxmangite = 'pyroxmangite 3.61 - 3.80';
const realgar = 'realgar 3.48';
const zoisite = 'zoisite 3.35';
const q = 'q[uartz 2.66]';

// The box with its selection in brackets or its caret as a bar.
function marked(locator) {
    return locator.evaluate((box) => {
        const { value, selectionStart: start, selectionEnd: end } = box;
        return start === end ? `${value.slice(0, start)}|${value.slice(start)}`
            : `${value.slice(0, start)}[${value.slice(start, end)}]${value.slice(end)}`;
    });
}

// The highlighted row's text, '' for none.
function highlighted(page) {
    return page.evaluate(() => {
        const id = document.getElementById('MaterialEdit').getAttribute('aria-activedescendant');
        return id ? document.getElementById(id).textContent : '';
    });
}

async function listShown(page) {
    return (await controls(page).material.getAttribute('aria-expanded')) === 'true';
}

// Starting states: what is typed on the wholly selected text, then further keys.
const empty = { typed: '', then: [] };
const completed = { typed: 'q', then: [] };
const atEnd = { typed: 'q', then: ['End'] };

// name, start, keys, box after, entry after (null for none), list shown, highlighted row
const rows = [
    ['closed: Up on the empty box does nothing', empty, ['ArrowUp', 'PageUp', 'Alt+ArrowUp'], '|', null, false, ''],
    ['closed: Down on the empty box chooses the first entry', empty, ['ArrowDown'], `[${achroite}]`, achroite, false, ''],
    ['closed: PageDown on the empty box chooses the first entry', empty, ['PageDown'], `[${achroite}]`, achroite, false, ''],
    ['closed: Up after quartz chooses the entry before', completed, ['ArrowUp'], `[${pyroxmangite}]`, pyroxmangite, false, ''],
    ['closed: PageUp after quartz chooses the entry before', completed, ['PageUp'], `[${pyroxmangite}]`, pyroxmangite, false, ''],
    ['closed: Alt+Up after quartz chooses it and opens nothing', completed, ['Alt+ArrowUp'], `[${pyroxmangite}]`, pyroxmangite, false, ''],
    ['closed: Down and PageDown choose one entry on each', completed, ['ArrowDown', 'PageDown'], '[rhodizite 3.44]', 'rhodizite 3.44', false, ''],
    ['closed: Up on the first entry does nothing', { typed: '', then: ['ArrowDown'] }, ['ArrowUp'], `[${achroite}]`, achroite, false, ''],
    ['closed: Down on the last entry does nothing', { typed: 'zo', then: ['End'] }, ['ArrowDown', 'PageDown'], `${zoisite}|`, zoisite, false, ''],
    ['closed: Home and End move the caret', completed, ['Home', 'End', 'Home'], `|${quartz}`, quartz, false, ''],
    ['closed: Enter and Escape change nothing', completed, ['Enter', 'Escape'], q, quartz, false, ''],
    ['closed: F4 opens on the selected entry', completed, ['F4'], q, quartz, true, quartz],
    ['closed: Alt+Down opens with no row highlighted', empty, ['Alt+ArrowDown'], '|', null, true, ''],
    ['open: Down from no row reaches the first', empty, ['F4', 'ArrowDown'], '|', null, true, achroite],
    ['open: Up and Alt+Up highlight the row before', completed, ['F4', 'ArrowUp', 'Alt+ArrowUp'], q, quartz, true, 'pyrope (garnet) 3.50 - 3.80'],
    ['open: PageDown goes on seven rows', completed, ['F4', 'PageDown'], q, quartz, true, 'ruby (corundum) 4.00 - 4.10'],
    ['open: PageUp goes back seven rows', completed, ['F4', 'PageUp'], q, quartz, true, 'pollucite 2.90'],
    ['open: End reaches the last row', completed, ['F4', 'End'], q, quartz, true, zoisite],
    ['open: Home reaches the first row', completed, ['F4', 'Home'], q, quartz, true, achroite],
    ['open: Enter chooses the highlighted row', completed, ['F4', 'ArrowDown', 'Enter'], `[${realgar}]`, realgar, false, ''],
    ['open: F4 chooses the highlighted row', completed, ['F4', 'ArrowUp', 'F4'], `[${pyroxmangite}]`, pyroxmangite, false, ''],
    ['open: Alt+Down chooses the highlighted row', completed, ['F4', 'ArrowUp', 'Alt+ArrowDown'], `[${pyroxmangite}]`, pyroxmangite, false, ''],
    ['open: Enter on the highlighted selected entry selects it all', completed, ['F4', 'Enter'], `[${quartz}]`, quartz, false, ''],
    ['open: Enter with no row highlighted only closes', { typed: '3', then: [] }, ['F4', 'Enter'], '3|', null, false, ''],
    ['open: Escape keeps the text and its selection', completed, ['F4', 'ArrowDown', 'Escape'], q, quartz, false, ''],
    ['open: after Escape u continues the completion', completed, ['F4', 'Escape', 'u'], 'qu[artz 2.66]', quartz, false, ''],
    ['typing: q completes and the list shows quartz', empty, ['F4', 'q'], q, quartz, true, quartz],
    ['typing: q then u keeps the list on quartz', empty, ['Alt+ArrowDown', 'q', 'u'], 'qu[artz 2.66]', quartz, true, quartz],
    ['typing: F4, q, Escape keeps the completed quartz', empty, ['F4', 'q', 'Escape'], q, quartz, false, ''],
    ['typing: F4, 3, Escape keeps the gravity', empty, ['F4', '3', 'Escape'], '3|', null, false, ''],
    ['typing: Backspace leaves no row highlighted', completed, ['F4', 'Backspace'], 'q|', null, true, ''],
    ['typing: a refused key shows the selected entry again', atEnd, ['F4', 'ArrowDown', 'x'], `${quartz}|`, quartz, true, quartz],
    ['typing: the key rules judge as with the list closed', empty, ['F4', ...'3.5 - 4.2 -x'], '3.5 - 4.2|', null, true, ''],
];

test('the list\'s keys do what the table says, closed and dropped down', async (t) => {
    const page = await openPage(t);
    const c = controls(page);
    for (const [name, start, keys, box, entry, shown, highlight] of rows) {
        if (await listShown(page)) await page.keyboard.press('Escape');
        await typeInto(page, c.material, start.typed);
        for (const key of start.then) await page.keyboard.press(key);
        for (const key of keys) await page.keyboard.press(key === ' ' ? 'Space' : key);
        assert.equal(await marked(c.material), box, name);
        assert.equal(await selectedEntry(page), entry, `${name}: entry`);
        assert.equal(await listShown(page), shown, `${name}: list shown`);
        if (shown) assert.equal(await highlighted(page), highlight, `${name}: highlighted row`);
        assert.equal(await page.evaluate(() => document.activeElement.id), 'MaterialEdit', `${name}: focus`);
    }
});

test('Tab closes the list and moves on, the box as it was', async (t) => {
    const page = await openPage(t);
    const c = controls(page);
    await typeInto(page, c.material, 'q');
    for (const key of ['F4', 'ArrowDown', 'Tab']) await page.keyboard.press(key);
    assert.equal(await listShown(page), false);
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Calculate');
    assert.equal(await c.material.inputValue(), quartz);
    assert.equal(await selectedEntry(page), quartz);
});

test('q typed with the list down is calculated as quartz', async (t) => {
    const page = await openPage(t);
    const c = controls(page);
    await typeInto(page, c.volFactor, '.3');
    await typeInto(page, c.width, '8');
    await typeInto(page, c.material, '');
    for (const key of ['F4', 'q', 'Escape']) await page.keyboard.press(key);
    await c.calculate.click();
    assert.equal(await c.result.inputValue(), '2.04');
});

test('a reopened list stands where it was left', async (t) => {
    const page = await openPage(t);
    const c = controls(page);
    await typeInto(page, c.material, '3');
    for (const key of ['F4', 'PageDown', 'PageDown', 'PageDown', 'PageDown', 'Escape'])
        await page.keyboard.press(key);
    const firstShown = () => page.evaluate(() => {
        const list = document.getElementById('MaterialList');
        const top = list.getBoundingClientRect().top;
        return [...list.children].findIndex((row) => row.getBoundingClientRect().bottom > top + 1);
    });
    // Reopened with the mouse: no row highlighted, the same rows shown.
    await page.locator('#Material .drop-button').click();
    assert.equal(await listShown(page), true);
    assert.equal(await highlighted(page), '');
    assert.equal(await firstShown(), 21);
    // With an entry selected the list shows it, highlighted.
    await page.keyboard.press('Escape');
    await typeInto(page, c.material, 'q');
    await page.keyboard.press('F4');
    assert.equal(await highlighted(page), quartz);
    assert.equal(await firstShown(), 135);
});
