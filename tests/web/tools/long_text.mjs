// Long text in the page, in headless Chromium, beside its floor: one key
// stroke into a box that holds 100,000 characters, and Calculate with such a
// box, each timed from the key or the click until the frame that shows it has
// been drawn (the next animation frame, and a task after it), the median of
// several. A benchmark: it prints figures and asserts nothing but that the
// page did what it should.
//
// The floor is a copy of the window's client area in the same page, under the
// same style sheets, that no script of the page touches: its plain <input>
// takes the same key into the same 100,000 characters, and its Calculate shows
// the answer the page gives, already known, in Result or in a copy of the
// message window. Each stroke in the page is followed or preceded by one in
// the floor, the order alternating, so that both see the same load.
//
//   node tests/web/tools/long_text.mjs [strokes] [--trace]
//
// --trace also records one stroke of each kind in each window with the
// browser's tracing (CDP) and prints where its time went: the renderer's main
// thread's top-level tasks and their largest parts.
import { launchChromium, pageDir, serveFolder } from '../e2e/harness.mjs';

const args = process.argv.slice(2);
const trace = args.includes('--trace');
const strokes = Number(args.find((arg) => /^\d+$/.test(arg)) ?? 20);
const LongText = 100000;
const server = await serveFolder(pageDir);
const browser = await launchChromium();
const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
await page.goto(server.url);
await page.waitForSelector('html[data-ready="true"]');
await page.exposeFunction('quorinPressKey', (key) => page.keyboard.press(key));

// The floor, right of the window: the client area's controls, ids and all,
// so that the same rules place and draw them; the page's own scripts find
// the first element of an id, which stays the window's.
await page.evaluate(() => {
    const floor = document.createElement('div');
    floor.id = 'Floor';
    const place = document.getElementById('ClientArea').getBoundingClientRect();
    floor.style.cssText = `position: absolute; top: ${place.top}px; left: ${place.right + 40}px;`;
    const area = document.getElementById('ClientArea').cloneNode(true);
    area.removeAttribute('aria-busy');
    floor.append(area, document.getElementById('ErrorReport').cloneNode(true));
    document.body.append(floor);
    const message = floor.querySelector('dialog');
    floor.querySelector('#Calculate').addEventListener('click', () => {
        const { answer, inMessage } = /** @type {any} */ (window).floorAnswer;
        if (!inMessage) {
            floor.querySelector('#Result').value = answer;
            return;
        }
        message.querySelector('.message-text').textContent = answer;
        message.showModal();
    });
});

const windows = ['page', 'floor'];
// The element of `id` in one of the two windows.
const find = (which, id) => (which === 'floor' ? `#Floor #${id}` : `#Quorin #${id}`);

// `tail` after as many repeats of `filler` as make LongText characters.
const longText = (filler, tail) => filler.repeat(Math.ceil(LongText / filler.length))
    .slice(0, LongText - tail.length) + tail;

// The worked example (.300, 8, gravity 2.66), typed, then one box's long
// text put in as it stands, the caret at its end; the material box keeps
// NumericMode 1 from its typed gravity. The floor's boxes get the same texts.
async function setUp(id, text) {
    await page.click('#Quorin #ClearForm');
    for (const which of windows) {
        for (const [box, value] of [['VolFactor', '.300'], ['Width', '8'], ['MaterialEdit', '2.66']]) {
            await page.fill(find(which, box), '');
            await page.focus(find(which, box));
            await page.keyboard.type(value);
        }
        await page.evaluate(([selector, value]) => {
            const field = /** @type {HTMLInputElement} */ (document.querySelector(selector));
            field.focus();
            field.value = value;
            field.setSelectionRange(value.length, value.length);
        }, [find(which, id), text]);
    }
}

// From the stroke's keydown event until the frame after it has been drawn.
// The box gets the focus first, outside the time, and a frame to show it.
async function timeKey(selector, key) {
    return page.evaluate(async ([box, k]) => {
        const field = /** @type {HTMLInputElement} */ (document.querySelector(box));
        if (document.activeElement !== field) {
            field.focus();
            await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
        }
        const start = await new Promise((resolve) => {
            field.addEventListener('keydown', (event) => resolve(event.timeStamp), { once: true, capture: true });
            /** @type {any} */ (window).quorinPressKey(k);
        });
        await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
        return performance.now() - start;
    }, [selector, key]);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const figures = (values) => `median ${median(values).toFixed(1)} ms, max ${Math.max(...values).toFixed(1)} ms`;

// Alternates `run(which, i)` between the page and the floor, `count` times
// each, and gives each one's times.
async function alternate(count, run) {
    const times = { page: [], floor: [] };
    for (let i = 0; i < count; ++i) {
        for (const which of i % 2 === 0 ? windows : [...windows].reverse())
            times[which].push(await run(which, i));
    }
    return times;
}

// The renderer's main thread during `act`: its top-level tasks' time and the
// largest named events inside them, in ms.
async function traced(act) {
    const cdp = await page.context().newCDPSession(page);
    const events = [];
    cdp.on('Tracing.dataCollected', ({ value }) => events.push(...value));
    const done = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
    await cdp.send('Tracing.start', {
        categories: 'devtools.timeline,disabled-by-default-devtools.timeline,v8.execute,blink,toplevel',
        transferMode: 'ReportEvents',
    });
    await act();
    await cdp.send('Tracing.end');
    await done;
    await cdp.detach();
    const main = events.find((e) => e.name === 'thread_name' && e.args?.name === 'CrRendererMain');
    const onMain = events.filter((e) => main && e.pid === main.pid && e.tid === main.tid && e.ph === 'X');
    const total = {};
    for (const e of onMain) total[e.name] = (total[e.name] ?? 0) + (e.dur ?? 0) / 1000;
    return Object.entries(total).sort((a, b) => b[1] - a[1]).slice(0, 8)
        .map(([name, ms]) => `${name} ${ms.toFixed(1)}`).join(', ');
}

// undo: the key that takes the stroke back, so that the text keeps its
// length. The page refuses a `refused` key; the floor takes it, and then its
// Backspace.
async function keyStrokes(label, id, text, key, refused = false) {
    await setUp(id, text);
    const before = await page.inputValue(find('page', id));
    const typed = { page: false, floor: false };
    const stroke = async (which) => {
        const k = typed[which] ? 'Backspace' : key;
        typed[which] = !typed[which] && !(refused && which === 'page');
        return timeKey(find(which, id), k);
    };
    const times = await alternate(strokes, stroke);
    for (const which of windows) {
        if (typed[which]) await timeKey(find(which, id), 'Backspace');
    }
    const after = await page.inputValue(find('page', id));
    if (after !== before) throw new Error(`${label}: the text changed (${after.length} characters)`);
    // The page's own share, over synthetic strokes without a frame: the
    // keydown handler, the model and the edit, with the style and layout that
    // reading the selection back forces (which the frame would do otherwise);
    // and the handler and the model alone, for 'x', which the page's boxes
    // refuse (and which a synthetic event types into Result no more than any
    // other key).
    const handler = await page.evaluate(([box, k, back]) => {
        const field = document.querySelector(box);
        const press = (name) => field.dispatchEvent(new KeyboardEvent('keydown', {
            key: name, code: name.length === 1 ? `Digit${name}` : name, bubbles: true, cancelable: true,
        }));
        const perStroke = (keys) => {
            const start = performance.now();
            for (let i = 0; i < 20; ++i) press(keys(i));
            return (performance.now() - start) / 20;
        };
        return {
            withEdit: perStroke((i) => (i % 2 === 0 || !back ? k : back)),
            refused: perStroke(() => 'x'),
        };
    }, [find('page', id), key, refused ? null : 'Backspace']);
    console.log(`key stroke, ${label}: page ${figures(times.page)}; floor ${figures(times.floor)}; ` +
                `the page's handler ${handler.withEdit.toFixed(2)} ms, ` +
                `refusing 'x' ${handler.refused.toFixed(2)} ms`);
    if (trace) {
        for (const which of windows) {
            const took = await traced(() => stroke(which));
            console.log(`  trace, ${which}: ${took}`);
            if (typed[which]) await stroke(which);
        }
    }
}

// One Calculate click, until the frame that shows its answer.
async function clickCalculate(which) {
    return page.evaluate(async (root) => {
        const within = document.getElementById(root === 'floor' ? 'Floor' : 'Quorin');
        const result = /** @type {HTMLInputElement} */ (within.querySelector('#Result'));
        result.value = 'Result';
        await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
        const start = performance.now();
        /** @type {HTMLButtonElement} */ (within.querySelector('#Calculate')).click();
        await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
        const took = performance.now() - start;
        const open = document.querySelector('dialog[open]');
        const shown = open ? open.querySelector('.message-text')?.textContent ?? '' : null;
        if (open) open.close();
        return { took, result: result.value, shown };
    }, which);
}

// expect: what the page shows; the floor is given the same to show.
async function calculate(label, id, text, expect) {
    await setUp(id, text);
    const first = await clickCalculate('page');
    if (!expect(first)) throw new Error(`${label}: ${JSON.stringify(first).slice(0, 200)}`);
    await page.evaluate((answer) => { /** @type {any} */ (window).floorAnswer = answer; },
                        first.shown === null ? { answer: first.result, inMessage: false }
                            : { answer: first.shown, inMessage: true });
    const times = await alternate(Math.max(3, strokes / 4), async (which) => {
        const outcome = await clickCalculate(which);
        if (!expect(outcome)) throw new Error(`${label}, ${which}: ${JSON.stringify(outcome).slice(0, 200)}`);
        return outcome.took;
    });
    console.log(`Calculate, ${label}: page ${figures(times.page)}; floor ${figures(times.floor)}`);
    if (trace) {
        for (const which of windows) console.log(`  trace, ${which}: ${await traced(() => clickCalculate(which))}`);
    }
}

await keyStrokes('VolFactor', 'VolFactor', longText('0', '.300'), '5');
await keyStrokes('Width', 'Width', longText('0', '8'), '5');
await keyStrokes('Material, a gravity', 'MaterialEdit', longText('0', '2.66'), '5');
await keyStrokes('Material, a name (refused)', 'MaterialEdit', longText('quartz ', ''), 'q', true);
await keyStrokes('Result', 'Result', longText('1234567890', ''), '5');

const worked = ({ result }) => result === '2.04';
await calculate('long VolFactor', 'VolFactor', longText('0', '.300'), worked);
await calculate('long Width', 'Width', longText('0', '8'), worked);
await calculate('long gravity', 'MaterialEdit', longText('0', '2.66'), worked);
await calculate('long gravity range', 'MaterialEdit', longText('0', '2.66 - 0002.70'),
                ({ result }) => result === '2.04 - 2.07');
await calculate('Width out of range (error report)', 'Width', longText('8', ''),
                ({ shown }) => shown !== null && shown.length > LongText);
await calculate('Material no gravity (message)', 'MaterialEdit', longText('quartz ', ''),
                ({ shown }) => shown !== null && shown.startsWith('Please enter'));

await browser.close();
server.close();
