// Long text in the page, in headless Chromium: one key stroke into a box
// that holds 100,000 characters, and Calculate with such a box, each timed
// from the key or the click until the frame that shows it has been drawn
// (two animation frames later), the median of several. A benchmark: it
// prints figures and asserts nothing but that the page did what it should.
//
//   node tests/web/tools/long_text.mjs [strokes]
import { launchChromium, pageDir, serveFolder } from '../e2e/harness.mjs';

const strokes = Number(process.argv[2] ?? 20);
const LongText = 100000;
const server = await serveFolder(pageDir);
const browser = await launchChromium();
const page = await browser.newPage();
await page.goto(server.url);
await page.waitForSelector('html[data-ready="true"]');
await page.exposeFunction('quorinPressKey', (key) => page.keyboard.press(key));

// `tail` after as many repeats of `filler` as make LongText characters.
const longText = (filler, tail) => filler.repeat(Math.ceil(LongText / filler.length))
    .slice(0, LongText - tail.length) + tail;

// The worked example (.300, 8, gravity 2.66), typed, then one box's long
// text put in as it stands, the caret at its end; the material box keeps
// NumericMode 1 from its typed gravity.
async function setUp(id, text) {
    await page.click('#ClearForm');
    for (const [box, value] of [['VolFactor', '.300'], ['Width', '8'], ['MaterialEdit', '2.66']]) {
        await page.fill(`#${box}`, '');
        await page.focus(`#${box}`);
        await page.keyboard.type(value);
    }
    await page.evaluate(([box, value]) => {
        const field = document.getElementById(box);
        field.focus();
        field.value = value;
        field.setSelectionRange(value.length, value.length);
    }, [id, text]);
}

// From the stroke's keydown event until the frame after it has been drawn:
// the next animation frame, and a task after it.
async function timeKey(id, key) {
    return page.evaluate(async ([box, k]) => {
        const field = document.getElementById(box);
        const start = await new Promise((resolve) => {
            field.addEventListener('keydown', (event) => resolve(event.timeStamp), { once: true, capture: true });
            window.quorinPressKey(k);
        });
        await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
        return performance.now() - start;
    }, [id, key]);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// undo: the key that takes the stroke back, so that the text keeps its
// length; none for a refused key.
async function keyStrokes(label, id, text, key, undo = 'Backspace') {
    await setUp(id, text);
    const before = await page.inputValue(`#${id}`);
    const times = [];
    for (let i = 0; i < strokes; ++i) {
        times.push(await timeKey(id, i % 2 === 0 || !undo ? key : undo));
    }
    const after = await page.inputValue(`#${id}`);
    if (after !== before) throw new Error(`${label}: the text changed (${after.length} characters)`);
    // The page's own share: the keydown handler and the model, without the
    // browser's drawing, over synthetic strokes.
    const handler = await page.evaluate(([box, k, back]) => {
        const field = document.getElementById(box);
        const press = (name) => field.dispatchEvent(new KeyboardEvent('keydown', {
            key: name, code: name.length === 1 ? `Digit${name}` : name, bubbles: true, cancelable: true,
        }));
        const start = performance.now();
        for (let i = 0; i < 20; ++i) press(i % 2 === 0 || !back ? k : back);
        return (performance.now() - start) / 20;
    }, [id, key, undo]);
    console.log(`key stroke, ${label}: median ${median(times).toFixed(1)} ms, ` +
                `max ${Math.max(...times).toFixed(1)} ms; the page's handler ${handler.toFixed(2)} ms`);
}

async function calculate(label, id, text, expect) {
    await setUp(id, text);
    const times = [];
    for (let i = 0; i < Math.max(3, strokes / 4); ++i) {
        const outcome = await page.evaluate(async () => {
            document.getElementById('Result').value = 'Result';
            const start = performance.now();
            document.getElementById('Calculate').click();
            await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
            const took = performance.now() - start;
            const open = document.querySelector('dialog[open]');
            const shown = open ? open.querySelector('.message-text')?.textContent ?? '' : null;
            if (open) open.close();
            return { took, result: document.getElementById('Result').value, shown };
        });
        if (!expect(outcome)) throw new Error(`${label}: ${JSON.stringify(outcome).slice(0, 200)}`);
        times.push(outcome.took);
    }
    console.log(`Calculate, ${label}: median ${median(times).toFixed(1)} ms, max ${Math.max(...times).toFixed(1)} ms`);
}

await keyStrokes('VolFactor', 'VolFactor', longText('0', '.300'), '5');
await keyStrokes('Width', 'Width', longText('0', '8'), '5');
await keyStrokes('Material, a gravity', 'MaterialEdit', longText('0', '2.66'), '5');
await keyStrokes('Material, a name (refused)', 'MaterialEdit', longText('quartz ', ''), 'q', null);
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
