// A model that refuses a call, or traps, in the running page: the page shows
// the error report, the boxes keep their texts, and a model that trapped is
// never called again.
//
// The page's own calls never misuse the model, so the test gets between the
// page and the module: before the page's scripts run, it wraps the module's
// exports as the page instantiates them, counting every call, and on demand
// either traps the next key's call or hands the module a caret past the box's
// text, which the model must refuse.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { controls, pageDir, serveFolder, usePage } from './harness.mjs';

const openPage = usePage();

const betweenPageAndModel = `(() => {
    const hook = window.quorinTestModel = { calls: 0, trap: false, misuse: false };
    const Instance = WebAssembly.Instance;
    // An instance, or {module, instance}, with its exports wrapped.
    const wrapped = (made) => {
        const instance = made instanceof Instance ? made : made.instance;
        const exports = {};
        for (const [name, value] of Object.entries(instance.exports)) {
            exports[name] = typeof value !== 'function' ? value : (...args) => {
                ++hook.calls;
                if (name === 'quorin_typed_character' && hook.trap)
                    throw new WebAssembly.RuntimeError('unreachable');
                if (name === 'quorin_numeric_key' && hook.misuse) {
                    hook.misuse = false;
                    args[3] += 100;  // the caret, after the box text's address and length
                }
                return value(...args);
            };
        }
        return made instanceof Instance ? { exports } : { module: made.module, instance: { exports } };
    };
    for (const name of ['instantiate', 'instantiateStreaming']) {
        const original = WebAssembly[name];
        WebAssembly[name] = (...args) => original.apply(WebAssembly, args).then(wrapped);
    }
    // A compiled module instantiated at once: the object a constructor
    // returns stands for the instance.
    WebAssembly.Instance = function (module, imports) {
        return wrapped(new Instance(module, imports));
    };
})();`;

async function openHookedPage(t) {
    const server = await serveFolder(pageDir, { withProbe: true, beforePage: betweenPageAndModel });
    t.after(() => server.close());
    return openPage(t, { url: server.url });
}

const hook = (page) => page.evaluate(() => ({ ...window.quorinTestModel }));
const setHook = (page, values) => page.evaluate((v) => Object.assign(window.quorinTestModel, v), values);

async function boxTexts(page) {
    const c = controls(page);
    const texts = [];
    for (const box of [c.volFactor, c.width, c.material, c.result]) texts.push(await box.inputValue());
    return texts;
}

test('a call the model refuses shows its report, and the next key is typed as ever', async (t) => {
    const page = await openHookedPage(t);
    const c = controls(page);
    await c.volFactor.focus();
    await page.keyboard.press('1');
    assert.equal(await c.volFactor.inputValue(), '1');

    await setHook(page, { misuse: true });
    await page.keyboard.press('2');
    await c.message.waitFor();
    assert.equal(await page.locator('#ErrorReportText').textContent(),
                 'The model was called with caret 101, outside 0 to 1.');
    assert.equal(await c.volFactor.inputValue(), '1', 'the refused key typed nothing');

    await page.keyboard.press('Enter');
    await c.message.waitFor({ state: 'hidden' });
    await page.keyboard.press('2');
    assert.equal(await c.volFactor.inputValue(), '12', 'the model goes on');
    assert.equal(await c.volFactor.evaluate((b) => b.disabled), false);
});

test('a model that traps is reported once, with a reload, and never called again', async (t) => {
    const page = await openHookedPage(t);
    const c = controls(page);
    await c.width.focus();
    await page.keyboard.press('8');
    const before = await boxTexts(page);
    assert.deepEqual(before, ['.000', '8', 'Material', 'Result']);

    await setHook(page, { trap: true });
    await page.keyboard.press('5');
    await c.message.waitFor();
    const report = await page.locator('#ErrorReportText').textContent();
    assert.match(report, /^Quorin cannot go on: its model failed \(RuntimeError: unreachable\)\. Reload the page to try again\.$/);
    assert.deepEqual(await boxTexts(page), before, 'the trapped key changed no box');

    // The module would answer again now; only the page's refusal keeps it
    // from being called.
    const { calls } = await hook(page);
    await setHook(page, { trap: false });
    await page.keyboard.press('Enter');
    await c.message.waitFor({ state: 'hidden' });
    await c.width.focus();
    for (const key of ['5', 'Backspace', 'a']) await page.keyboard.press(key);
    await c.material.focus();
    await page.keyboard.press('q');
    await c.calculate.click();
    await c.clearForm.click();
    // The controls are disabled by now; a change of the browser's languages
    // still asks for the thousands separator in idle time, which only the
    // model's wrapper can refuse. The callback queued after it runs after it.
    // Headless Chromium can go without an idle period for minutes once the
    // page has nothing to draw, so the wait is bounded: after two seconds the
    // read has either been refused or not been let through at all, and in
    // neither case may it have reached the model.
    await page.evaluate(() => new Promise((resolve) => {
        window.dispatchEvent(new Event('languagechange'));
        if (window.requestIdleCallback) window.requestIdleCallback(() => resolve());
        else setTimeout(resolve, 0);
        setTimeout(resolve, 2000);
    }));
    assert.equal((await hook(page)).calls, calls, 'no call reached the model after the trap');
    assert.deepEqual(await boxTexts(page), before, 'every box keeps its text');
    assert.equal(await c.message.isVisible(), false, 'the report is not repeated');
    for (const box of [c.volFactor, c.width, c.material, c.calculate, c.clearForm])
        assert.equal(await box.evaluate((b) => b.disabled), true, 'the window takes no more input');
});
