// What the browser tests of both reports do to a page: open it with its errors and
// requests collected, read the table's rows as Chromium lays them out, and work the
// controls the pages share (#filter, #search, #download).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { pathToFileURL } from 'node:url';

// A page of a report with every console error, uncaught exception, request off the file
// and dialog (an input's markup run as script would open one) collected.
export async function openPage(browser, report) {
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1400, height: 1000 } });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('dialog', (d) => { errors.push(`dialog ${d.message()}`); d.dismiss(); });
  page.on('request', (r) => { if (!r.url().startsWith('file:') && !r.url().startsWith('blob:') && !r.url().startsWith('data:')) errors.push(`fetched ${r.url()}`); });
  await page.goto(pathToFileURL(report).href);
  await page.waitForSelector('body[data-ready="true"]');
  return { page, errors, close: () => context.close() };
}

export async function showFilter(page, value) {
  await page.selectOption('#filter', value);
  return Number(await page.getAttribute('#shown', 'data-shown'));
}

// The table's rows as a person sees them: those Chromium lays out (displayed, visible,
// a box of some size) across the table's box, top to bottom, with each cell's text.
export async function rowsOnScreen(page) {
  return page.evaluate(() => {
    const view = document.getElementById('viewport').getBoundingClientRect();
    return [...document.querySelectorAll('#spacer > *')]
      .filter((e) => e.checkVisibility({ visibilityProperty: true, opacityProperty: true }))
      .map((e) => ({ e, box: e.getBoundingClientRect() }))
      .filter(({ box }) => box.width > 0 && box.height > 0 && box.bottom > view.top && box.top < view.bottom)
      .sort((a, b) => a.box.top - b.box.top)
      .map(({ e, box }) => ({ index: Number(e.dataset.index), top: box.top, bottom: box.bottom,
        cells: Object.fromEntries([...e.children].map((c) => [c.dataset.column, c.textContent])) }));
  });
}

// The rows on screen are the view's first rows (indexes in input order), as many as the
// table's box holds, none over another, each cell the text expected(index, column)
// gives (undefined: not checked).
export async function checkRowsOnScreen(page, view, expected, what) {
  assert.equal(Number(await page.getAttribute('#shown', 'data-shown')), view.length, what);
  const onScreen = await rowsOnScreen(page);
  const fits = await page.$eval('#viewport', (v) => Math.ceil(v.clientHeight / 22));
  assert.equal(onScreen.length, Math.min(view.length, fits), `${what}: ${onScreen.length} rows on screen for ${view.length}`);
  assert.deepEqual(onScreen.map((r) => r.index), view.slice(0, onScreen.length), what);
  for (let k = 1; k < onScreen.length; ++k) assert.ok(onScreen[k].top >= onScreen[k - 1].bottom - 0.5, `${what}: rows overlap`);
  for (const r of onScreen)
    for (const [name, shown] of Object.entries(r.cells)) {
      const want = expected(r.index, name);
      if (want !== undefined) assert.equal(shown, want, `${what}: row ${r.index} ${name}`);
    }
}

export async function search(page, needle) {
  await page.fill('#search', needle);
  await page.waitForFunction(() => !document.querySelector('#search').dataset.pending);
}

export async function downloaded(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
  return fs.readFileSync(await download.path());
}
