// Key sequences on the material box, typed into the desktop program (real X
// key strokes through xdotool, the box read back through AT-SPI, by
// tests/e2e/list_sequences.py) and into the page in each engine; prints every
// sequence after which a box's text, its selection or the list's being shown
// differs from the desktop's, and exits with 1 when one does.
//
//   node tests/web/tools/list_differential.mjs [PROGRAM [ENGINE...]]
//
// PROGRAM defaults to build/test/ui/quorin, the engines to all three; the
// page is build/web (scripts/build-web.sh --tests first).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { engines, launch } from '../e2e/drivers.mjs';
import { pageDir, serveFolder } from '../e2e/harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
const [program = path.join(root, 'build/test/ui/quorin'), ...chosen] = process.argv.slice(2);

// Each on an empty material box that has the focus, the list closed.
const sequences = [
    ['F4', 'q', 'Escape'],
    ['F4', '3', 'Escape'],
    ['PageDown'],
    ['q', 'PageUp'],
    ['q', 'Alt+ArrowUp'],
    ['q', 'F4', 'Escape'],
    ['q', 'F4', 'Escape', 'u'],
    ['F4', 'ArrowDown', 'ArrowDown', 'Enter'],
    ['q', 'F4', 'PageDown', 'Enter'],
    ['q', 'F4', 'PageUp', 'F4'],
    ['Alt+ArrowDown', 'q', 'u', 'Escape'],
    ['Alt+ArrowDown', 's', 'o', 'd'],
    ['q', 'ArrowDown', 'ArrowDown', 'ArrowUp'],
    ['q', 'F4', 'End', 'Alt+ArrowDown'],
    ['q', 'F4', 'Backspace', 'Escape'],
    ['F4', '3', '.', '5', ' ', '-', ' ', '4', 'Enter'],
    ['g', 'F4', 'a', 'Home', 'Enter'],
];

function desktopResults() {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'list-differential-'));
    const input = path.join(folder, 'sequences.json');
    const output = path.join(folder, 'results.json');
    fs.writeFileSync(input, JSON.stringify(sequences));
    const run = spawnSync(path.join(root, 'tests/e2e/run_e2e.sh'),
                          [program, path.join(root, 'tests/e2e/list_sequences.py'), input, output],
                          { stdio: 'inherit', env: { ...process.env, E2E_TIMEOUT: '600' } });
    if (run.status !== 0) throw new Error(`the desktop run failed (${run.status})`);
    return JSON.parse(fs.readFileSync(output, 'utf8'));
}

const state = `JSON.stringify((() => {
    const box = document.getElementById('MaterialEdit');
    return { text: box.value, start: box.selectionStart, end: box.selectionEnd,
             open: box.getAttribute('aria-expanded') === 'true' };
})())`;

async function pageResults(engine, url) {
    const browser = await launch(engine);
    const results = [];
    try {
        for (const keys of sequences) {
            const page = await browser.newPage({ viewport: { width: 640, height: 480 }, locale: 'en-US' },
                                               new URL(url).origin);
            await page.goto(url);
            for (let i = 0; i < 100 && !(await page.evaluate('document.documentElement.dataset.ready === "true"')); ++i)
                await new Promise((resolve) => setTimeout(resolve, 50));
            await page.evaluate('document.getElementById("MaterialEdit").focus() ?? true');
            for (const key of ['End', 'Shift+Home', 'Backspace', ...keys])
                await page.press(key === ' ' ? 'Space' : key);
            await new Promise((resolve) => setTimeout(resolve, 100));
            results.push(JSON.parse(await page.evaluate(state)));
            await page.close();
        }
    } finally {
        await browser.close();
    }
    return results;
}

const shown = ({ text, start, end, open }) =>
    `${start === end ? `${text.slice(0, start)}|${text.slice(start)}`
        : `${text.slice(0, start)}[${text.slice(start, end)}]${text.slice(end)}`}${open ? ', list shown' : ''}`;

const desktop = desktopResults();
const server = await serveFolder(pageDir);
let differences = 0;
try {
    for (const engine of chosen.length ? chosen : engines) {
        const page = await pageResults(engine, server.url);
        sequences.forEach((keys, i) => {
            const same = shown(page[i]) === shown(desktop[i]);
            if (!same) ++differences;
            console.log(`${same ? 'same' : 'DIFFERS'}  ${engine}  ${keys.join(' ')}: desktop ${shown(desktop[i])}` +
                        (same ? '' : `; page ${shown(page[i])}`));
        });
    }
} finally {
    server.close();
}
console.log(differences === 0 ? 'No differences.' : `${differences} differences.`);
process.exit(differences === 0 ? 0 : 1);
