// Help, About in the page: the modal About window with its texts, picture,
// help text and links, opened by mouse and by keyboard.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { controls, usePage } from './harness.mjs';

const openPage = usePage();
// The version the build put in the page, from the project's own definition.
const version = process.env.QUORIN_VERSION;

const focused = (locator) => locator.evaluate((element) => element === document.activeElement);

test('the About window shows its texts, formatted help and two links, and is modal', async (t) => {
    const page = await openPage(t);
    const c = controls(page);
    await page.keyboard.press('Tab');
    await page.keyboard.type('8');
    await page.getByRole('menuitem', { name: 'Help' }).click();
    await page.getByRole('menuitem', { name: 'About' }).click();
    const about = c.about;
    await about.waitFor();

    assert.match(version ?? '', /^\d+\.\d+/, 'QUORIN_VERSION names the project version');
    for (const text of ['Quorin', `Version ${version}`, '© 2026 The Quorin developers',
                        'Free software under the MIT License.',
                        'This software is based in part on the work of the Independent JPEG Group.'])
        assert.equal(await about.getByText(text, { exact: true }).count(), 1, text);
    const picture = about.getByRole('img', { name: 'Red-orange trillion-cut gem' });
    assert.equal(await picture.evaluate((img) => [img.naturalWidth, img.complete]).then(String), '65,true');
    assert.deepEqual(await about.evaluate((dialog) => {
        const client = dialog.querySelector('.dialog-client').getBoundingClientRect();
        return [client.width, client.height];
    }), [258, 388]);

    // The links hand "mailto:" and "http://" URLs on; the website opens beside the page.
    const email = about.getByRole('link', { name: 'quorin@example.com' });
    const website = about.getByRole('link', { name: 'www.example.com' });
    assert.equal(await email.getAttribute('href'), 'mailto:quorin@example.com');
    assert.equal(await website.getAttribute('href'), 'http://www.example.com');
    assert.equal(await website.getAttribute('target'), '_blank');
    // Pointing at a link underlines it alone.
    const underline = (link) => link.evaluate((a) => getComputedStyle(a).textDecorationLine);
    assert.deepEqual([await underline(email), await underline(website)], ['none', 'none']);
    await email.hover();
    assert.deepEqual([await underline(email), await underline(website)], ['underline', 'none']);

    // The e-mail link opens beside the page: the window stays as it was, with
    // what was typed in it, wherever no mail program takes the address.
    // The click, once past every handler of the page's own (a listener on the
    // window hears it last), is what the browser follows: it opens a link
    // whose target is _blank beside the page, and any other in its place.
    await page.evaluate(() => {
        window.quorinStayed = true;
        addEventListener('click', (event) => {
            const followed = document.createElement('div');
            followed.id = 'quorin-test-followed';
            followed.dataset.target = event.target.closest('a')?.target ?? '';
            followed.dataset.prevented = String(event.defaultPrevented);
            document.body.append(followed);
        }, { once: true });
    });
    await email.click();
    await page.waitForSelector('#quorin-test-followed');
    assert.deepEqual(await page.evaluate(() => {
        const { target, prevented } = document.getElementById('quorin-test-followed').dataset;
        return [target, prevented];
    }), ['_blank', 'false'], 'the browser follows the link beside the page');
    assert.equal(await page.evaluate(() => window.quorinStayed === true && location.protocol), 'http:',
                 'the page is still there');
    assert.equal(await about.isVisible(), true);
    assert.equal(await c.width.inputValue(), '8');

    // The help text: a red, centred 10-point heading, then blue 8-point paragraphs.
    const help = about.getByRole('textbox', { name: 'Instructions' });
    const paragraphs = await help.evaluate((box) => [...box.querySelectorAll('p')].map((p) => {
        const style = getComputedStyle(p);
        return [p.textContent, style.textAlign, `${parseFloat(style.fontSize).toFixed(2)}px`, style.color];
    }));
    const blue = ['left', '10.67px', 'rgb(0, 0, 255)'];
    assert.deepEqual(paragraphs, [
        ['Using the Quorin:', 'center', '13.33px', 'rgb(255, 0, 0)'],
        ['', ...blue],
        ['1. Enter the design Volume Factor (Volume/Width³) from GemCad.', ...blue],
        ['', ...blue],
        ['2. Enter the Width in millimeters.', ...blue],
        ['', ...blue],
        ['3. Sellect the type of Material you are cutting.', ...blue],
        ['', ...blue],
        ['4. Click the Calculate button. Quorin will calculate up to 9,999.99 carats.', ...blue],
        ['', ...blue],
    ]);

    // Modal: a click on Clear Form in the main window does nothing.
    const clearForm = await page.locator('#ClearForm').boundingBox();
    await page.mouse.click(clearForm.x + 10, clearForm.y + 10);
    assert.equal(await c.width.inputValue(), '8');
    assert.equal(await about.isVisible(), true);

    // Centred the first time; dragged by its title bar, it opens where it
    // was left the next time.
    const first = await about.boundingBox();
    const viewport = page.viewportSize();
    assert.ok(Math.abs(first.x + first.width / 2 - viewport.width / 2) <= 1, 'centred across');
    assert.ok(Math.abs(first.y + first.height / 2 - viewport.height / 2) <= 1, 'centred down');
    const caption = about.getByText('About Quorin', { exact: true });
    const grip = await caption.boundingBox();
    await page.mouse.move(grip.x + 5, grip.y + 5);
    await page.mouse.down();
    await page.mouse.move(grip.x + 5 - 60, grip.y + 5 - 30, { steps: 5 });
    await page.mouse.up();
    await about.getByRole('button', { name: 'Close', exact: true }).click();
    await page.getByRole('menuitem', { name: 'Help' }).click();
    await page.getByRole('menuitem', { name: 'About' }).click();
    const again = await about.boundingBox();
    assert.deepEqual([Math.round(again.x - first.x), Math.round(again.y - first.y)], [-60, -30]);
});

test('keyboard only: Alt+H, A opens it with the focus on Close; Escape keeps it, Enter closes', async (t) => {
    const page = await openPage(t);
    const c = controls(page);
    // Tab to the material box, which selects its whole text.
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    assert.equal(await focused(c.material), true);

    await page.keyboard.press('Alt+h');
    assert.equal(await page.getByRole('menu', { name: 'Help' }).isVisible(), true);
    await page.keyboard.press('a');
    await c.about.waitFor();
    const close = c.about.getByRole('button', { name: 'Close', exact: true });
    assert.equal(await focused(close), true, 'the focus goes to Close');

    // No cancel button: Escape leaves it open, even twice.
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    assert.equal(await c.about.isVisible(), true);

    // Tab goes from Close to the help text, where typing stays for next time.
    await page.keyboard.press('Tab');
    const help = c.about.getByRole('textbox', { name: 'Instructions' });
    assert.equal(await focused(help), true);
    await page.keyboard.press('Control+End');
    await page.keyboard.type('Note to self');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Enter');
    await c.about.waitFor({ state: 'hidden' });

    // The focus is back in the material box, its whole text still selected:
    // typing replaces it.
    assert.equal(await focused(c.material), true);
    await page.keyboard.type('q');
    assert.equal(await c.material.inputValue(), 'quartz 2.66');

    // The same window again, not rebuilt: the typed note is still there and
    // the heading is there once.
    await page.keyboard.press('Alt+h');
    await page.keyboard.press('Enter');
    await c.about.waitFor();
    const text = await help.textContent();
    assert.match(text, /Note to self/);
    assert.equal(text.split('Using the Quorin:').length, 2);
    // The title bar's close button closes it too.
    await c.about.getByRole('button', { name: 'Close window' }).click();
    await c.about.waitFor({ state: 'hidden' });
});
