// Lighthouse on the page with its mobile settings (a mid-range phone, a slow
// 4G network and a 4x slower processor, all simulated), in Debian's Chromium.
// A measurement, not a test: it prints each category's score, the median of
// the runs for performance, and every audit that did not pass.
//
//   (cd tests/web/tools && npm ci)      once: Lighthouse 12.2.3 runs on node 20
//   node tests/web/tools/lighthouse.mjs [runs]     (default 3)
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import { pageDir, serveFolder } from '../e2e/harness.mjs';

const runs = Number(process.argv[2] ?? 3);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const server = await serveFolder(pageDir);
const categories = ['performance', 'accessibility', 'best-practices', 'seo'];
const scores = Object.fromEntries(categories.map((name) => [name, []]));
const failed = new Map();
const metrics = {};

for (let run = 0; run < runs; ++run) {
    // A fresh browser each run: the first visit is the one measured.
    const chrome = await chromeLauncher.launch({
        chromePath: process.env.QUORIN_CHROMIUM ?? '/usr/bin/chromium',
        chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu'],
    });
    try {
        const { lhr } = await lighthouse(server.url, {
            port: chrome.port, output: 'json', logLevel: 'error', onlyCategories: categories,
        });
        for (const name of categories) scores[name].push(Math.round(lhr.categories[name].score * 100));
        for (const id of ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time',
                          'cumulative-layout-shift', 'speed-index', 'interactive']) {
            (metrics[id] ??= []).push(lhr.audits[id].numericValue);
        }
        for (const audit of Object.values(lhr.audits)) {
            if (audit.score !== null && audit.score < 1 && audit.scoreDisplayMode !== 'informative' &&
                audit.scoreDisplayMode !== 'manual' && audit.scoreDisplayMode !== 'notApplicable') {
                failed.set(audit.id, `${audit.title} (${audit.displayValue ?? audit.score})`);
            }
        }
        if (run === 0) {
            const fontSize = lhr.audits['font-size'];
            console.log(`legible text: ${fontSize.score === 1 ? 'passes' : 'fails'} (${fontSize.displayValue ?? ''})`);
        }
    } finally {
        await chrome.kill();
    }
}

for (const name of categories)
    console.log(`${name}: median ${median(scores[name])} (${scores[name].join(', ')})`);
for (const [id, values] of Object.entries(metrics))
    console.log(`  ${id}: median ${median(values).toFixed(0)}${id.includes('shift') ? '' : ' ms'}`);
for (const [id, title] of failed) console.log(`not passed: ${id}: ${title}`);
server.close();
