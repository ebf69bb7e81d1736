// axe-core's WCAG 2.2 AA and best-practice rules over every state of the
// page a user meets: the main window, the About window and both messages,
// on a phone and on a desktop-sized screen. One finding is the window's own
// and stays: the help text's red heading on white (4.0:1).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { cannot, controls, typeInto, usePage } from './harness.mjs';

const openPage = usePage();
const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const tags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];

const screens = [
    ['phone', { viewport: { width: 375, height: 667 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
    ['desktop', { viewport: { width: 640, height: 480 } }],
];

// The page's states, each reached from a freshly opened page.
const states = [
    ['main window', async () => {}],
    ['About window', async (page) => {
        await page.getByRole('menuitem', { name: 'Help' }).click();
        await page.getByRole('menuitem', { name: 'About' }).click();
        await controls(page).about.waitFor();
    }],
    ['invalid-gravity message', async (page) => {
        const c = controls(page);
        await typeInto(page, c.width, '8');
        await c.calculate.click();
        await c.message.waitFor();
    }],
    ['error report', async (page) => {
        const c = controls(page);
        await typeInto(page, c.width, '9'.repeat(110));
        await typeInto(page, c.material, '2.5');
        await c.calculate.click();
        await c.message.waitFor();
    }],
];

// The findings as "rule: target" lines, the one accepted finding left out.
async function findings(page) {
    // Evaluated by the driver, so the page's Content-Security-Policy does not apply.
    await page.evaluate(axeSource);
    const violations = await page.evaluate((values) =>
        window.axe.run(document, { runOnly: { type: 'tag', values } }).then((results) =>
            results.violations.flatMap((rule) => rule.nodes.map((node) =>
                `${rule.id}: ${node.target.join(' ')}: ${node.failureSummary.split('\n')[1]?.trim()}`))),
        tags);
    return violations.filter((line) => !line.startsWith('color-contrast: .heading:'));
}

test('axe finds nothing in any window on a phone or a desktop screen', async (t) => {
    for (const [screen, options] of screens) {
        await t.test(screen, async (t) => {
            if (options.viewport.width < 411 && cannot(t, 'narrow-screen')) return;
            const all = [];
            for (const [state, reach] of states) {
                const page = await openPage(t, options);
                await reach(page);
                for (const line of await findings(page)) all.push(`${state}: ${line}`);
            }
            assert.deepEqual(all, []);
        });
    }
});

test('the accepted finding is the help heading\'s contrast, and only there', async (t) => {
    // If the heading's colour changed or axe stopped seeing it, the exception
    // above would hide nothing and should go.
    const page = await openPage(t);
    await page.getByRole('menuitem', { name: 'Help' }).click();
    await page.getByRole('menuitem', { name: 'About' }).click();
    await controls(page).about.waitFor();
    await page.evaluate(axeSource);
    const contrast = await page.evaluate(() =>
        window.axe.run(document, { runOnly: { type: 'rule', values: ['color-contrast'] } })
            .then((results) => results.violations.flatMap((rule) => rule.nodes.map((node) => node.target.join(' ')))));
    assert.deepEqual(contrast, ['.heading']);
});
