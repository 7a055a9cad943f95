// The report of `voral measure --report` in headless Chromium, made from TED's published
// rows of ten AlphaFold models (tests/data/measures) with a chain of a hostile name and a
// chain without a structure beside them, and checked against the rows `voral measure
// --format tsv` wrote in the same run. What is checked is what Chromium lays out: the
// rows drawn in the table's box, the plots' threshold marks, the map's residue cells.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { openPage, showFilter, rowsOnScreen, checkRowsOnScreen, search, downloaded } from './pages.mjs';

const voral = process.env.VORAL;
const tree = process.env.VORAL_TREE;
const work = process.env.VORAL_BROWSER_WORK;
const require = createRequire(path.join(work, 'node_modules') + path.sep);
const { chromium } = require('playwright-core');

const out = path.join(work, 'measure');
const data = path.join(tree, 'tests', 'data', 'measures');
let browser;

// Markup, quotes and a character reference, as a chain's name and so its domains' ids.
const HOSTILE = '<img src=x onerror="alert(1)">\'&amp;';

// TED's bars (MEASURES.md), typed here apart from the library's constants: the page's
// threshold filters and marks must say the same.
const BARS = { avg_plddt: [70, 'at_least'], packing_density: [10.333, 'at_least'], normed_radius_gyration: [0.356, 'below'] };

function measure(args) {
  const report = path.join(out, 'measures.html');
  const tsv = path.join(out, 'measures.tsv');
  const run = spawnSync(voral, ['measure', '-q', '--report', report, '-o', tsv, ...args], { cwd: out });
  assert.ok(run.status === 0 || run.status === 1, `voral measure: status ${run.status}\n${run.stderr}`);
  const lines = fs.readFileSync(tsv, 'utf8').split('\n');
  assert.equal(lines.pop(), '');
  return { report, tsv: fs.readFileSync(tsv), header: lines[0].split('\t'), rows: lines.slice(1).map((l) => l.split('\t')) };
}

// The filters of the page, each a test of a TSV row's cells (by column name).
function filters(header) {
  const at = (name) => header.indexOf(name);
  const tests = {
    all: () => true,
    globular: (c) => c[at('globular')] === 'true',
    'not-globular': (c) => c[at('globular')] === 'false',
    reason: (c) => c[at('reason')] !== '',
    'kesto-fail': (c) => c[at('kesto')] === 'FAIL',
    'mirel-fail': (c) => c[at('mirel')] === 'FAIL',
  };
  for (const [name, [bar, side]] of Object.entries(BARS)) {
    const passes = (v) => (side === 'at_least' ? v >= bar : v < bar);
    tests[`${name}-passes`] = (c) => c[at(name)] !== '' && passes(Number(c[at(name)]));
    tests[`${name}-fails`] = (c) => c[at(name)] !== '' && !passes(Number(c[at(name)]));
  }
  return tests;
}

// The rows on screen are the view's rows, each cell the TSV's field.
function checkOnScreen(page, run, view, what) {
  return checkRowsOnScreen(page, view, (index, name) => run.rows[index][run.header.indexOf(name)], what);
}

// Picks the row of a domain, found by a search; returns its index.
async function pick(page, domain) {
  await search(page, domain);
  const row = (await rowsOnScreen(page)).find((r) => r.cells.domain === domain);
  assert.ok(row, `${domain} on screen`);
  await page.locator(`#spacer > .grid[data-index="${row.index}"]:visible`).click();
  return row.index;
}

before(async () => {
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(path.join(out, 'models'), { recursive: true });
  browser = await chromium.launch({ executablePath: process.env.VORAL_CHROMIUM, args: ['--no-sandbox'] });
});
after(async () => { if (browser) await browser.close(); });

test('the report of TED\'s published domains, a hostile name and a missing structure among them', async () => {
  for (const f of fs.readdirSync(path.join(data, 'models'))) fs.copyFileSync(path.join(data, 'models', f), path.join(out, 'models', f));
  fs.copyFileSync(path.join(data, 'models', 'A0A009DXE7.pdb'), path.join(out, 'models', `${HOSTILE}.pdb`));
  const published = fs.readFileSync(path.join(data, 'final_results.subset.tsv'), 'utf8');
  const dxe7 = published.split('\n').find((l) => l.startsWith('A0A009DXE7_01\t'));
  const table = published + [`${HOSTILE}_01`, `NOSUCHMODEL_01`].map((id) => dxe7.replace(/^[^\t]+/, id)).join('\n') + '\n';
  fs.writeFileSync(path.join(out, 'table.tsv'), table);
  const run = measure(['--choppings', 'table.tsv', '--structures', 'models']);
  assert.equal(run.rows.length, 20);

  const { page, errors, close } = await openPage(browser, run.report);
  assert.equal(Number(await page.getAttribute('#row-count', 'data-rows')), run.rows.length);
  // The table's head is the command's header: the names come from the library's table.
  const head = await page.$$eval('#table-head > span', (s) => s.filter((e) => e.getBoundingClientRect().width > 0)
    .map((e) => e.textContent));
  assert.deepEqual(head, run.header);

  // Every filter the page offers, and only those, keeps exactly the rows it says.
  const tests = filters(run.header);
  const offered = await page.$$eval('#filter option', (o) => o.map((e) => e.value));
  assert.deepEqual(offered.sort(), Object.keys(tests).sort());
  for (const [filter, keeps] of Object.entries(tests)) {
    await showFilter(page, filter);
    const view = run.rows.map((c, i) => i).filter((i) => keeps(run.rows[i]));
    await checkOnScreen(page, run, view, filter);
  }
  // Sorted by packing density, descending, with a filter: empty values last, ties in input order.
  await showFilter(page, 'globular');
  await page.click('#table-head [data-column="packing_density"]');
  await page.click('#table-head [data-column="packing_density"]');
  const k = run.header.indexOf('packing_density');
  const key = (i) => (run.rows[i][k] === '' ? -Infinity : Number(run.rows[i][k]));
  const sorted = run.rows.map((c, i) => i).filter((i) => tests.globular(run.rows[i]))
    .sort((a, b) => key(b) - key(a) || a - b);
  await checkOnScreen(page, run, sorted, 'globular by packing_density, descending');
  // The download is the command's TSV of the rows kept, in input order.
  const globular = run.rows.filter(tests.globular).map((c) => c.join('\t') + '\n').join('');
  assert.equal((await downloaded(page)).toString(), run.header.join('\t') + '\n' + globular);
  await showFilter(page, 'all');
  assert.deepEqual(await downloaded(page), run.tsv);

  // Each plot's threshold mark is laid out at its value: inside the plot, between the
  // left edges of the bins around it (a bar starts a pixel into its bin's slot).
  for (const [name, [bar, side]] of Object.entries(BARS)) {
    const plot = await page.evaluate((column) => {
      const svg = document.querySelector(`#summary figure[data-column="${column}"] svg`);
      const box = (e) => { const b = e.getBoundingClientRect(); return { left: b.left, right: b.right, top: b.top, bottom: b.bottom, width: b.width, height: b.height }; };
      const mark = svg.querySelector('[data-role="threshold"]');
      return {
        plot: box(svg), mark: box(mark), visible: mark.checkVisibility(), value: Number(mark.dataset.value),
        label: svg.querySelector('[data-role="threshold-label"]').textContent,
        labelBox: box(svg.querySelector('[data-role="threshold-label"]')),
        bins: [...svg.querySelectorAll('rect[data-bin]')].map((r) => ({ edge: Number(r.dataset.bin), ...box(r) })),
      };
    }, name);
    assert.ok(plot.visible && plot.mark.height > 50, `${name}: its mark is drawn`);
    assert.ok(plot.mark.left >= plot.plot.left && plot.mark.right <= plot.plot.right, `${name}: its mark is in the plot`);
    assert.ok(plot.labelBox.width > 0 && plot.labelBox.right <= plot.plot.right, `${name}: its label is in the plot`);
    assert.equal(plot.value, bar);
    assert.equal(plot.label, `TED ${side === 'at_least' ? '\u2265' : '<'} ${bar}`);
    const at = plot.bins.findLastIndex((b) => b.edge <= bar);
    assert.ok(at >= 0 && at + 1 < plot.bins.length, `${name}: the bins hold the bar`);
    const x = (plot.mark.left + plot.mark.right) / 2;
    assert.ok(x >= plot.bins[at].left - 1.5 && x <= plot.bins[at + 1].left, `${name}: the mark at ${x} lies in its bin`);
    // The bars count the domains of a value.
    const counted = plot.bins.reduce((n, b) => n + b.height, 0) > 0;
    assert.ok(counted);
  }

  // The map of a chosen chain: every residue a cell on screen, shaded by its pLDDT, the
  // chain's domains in lanes over the residues they hold.
  await pick(page, 'A0A009DXE7_01');
  await page.waitForSelector('#map svg [data-role="residue"]');
  const map = await page.evaluate(() => {
    const box = (e) => { const b = e.getBoundingClientRect(); return { left: b.left, right: b.right, width: b.width, height: b.height }; };
    return {
      cells: [...document.querySelectorAll('#map svg [data-role="residue"]')].filter((e) => e.checkVisibility())
        .map((e) => ({ plddt: e.dataset.plddt, fill: getComputedStyle(e).fill, ...box(e) })),
      segments: [...document.querySelectorAll('#map svg [data-role="segment"]')]
        .map((e) => ({ domain: e.dataset.domain, ...box(e) })),
      lanes: [...document.querySelectorAll('#map svg [data-role="lane-label"]')].map((e) => e.textContent),
    };
  });
  assert.equal(map.cells.length, 188);
  for (const [p, c] of map.cells.entries()) assert.ok(c.width > 0 && c.height > 0, `residue ${p + 1} has a box`);
  // The file's CA B-factors (A0A009DXE7.pdb): residue 6 at 96.88, 16 at 45.38, 12 at 66.69, 11 at 79.88.
  const shade = { 6: ['96.88', 'rgb(0, 83, 214)'], 16: ['45.38', 'rgb(255, 125, 69)'], 12: ['66.69', 'rgb(255, 219, 19)'],
    11: ['79.88', 'rgb(101, 203, 243)'] };
  for (const [residue, [plddt, fill]] of Object.entries(shade))
    assert.deepEqual([map.cells[residue - 1].plddt, map.cells[residue - 1].fill], [plddt, fill], `residue ${residue}`);
  assert.deepEqual(map.lanes, ['A0A009DXE7_01', 'A0A009DXE7_02']);
  // 6-101 and 149-187: each segment from its first residue's cell to its last's.
  const near = (a, b) => Math.abs(a - b) < 0.75;
  const [first, second] = map.segments;
  assert.ok(near(first.left, map.cells[5].left) && near(first.right, map.cells[100].right), JSON.stringify(first));
  assert.ok(near(second.left, map.cells[148].left) && near(second.right, map.cells[186].right), JSON.stringify(second));

  // A hostile name is text wherever it shows: in the table, the map's title and lanes.
  await pick(page, `${HOSTILE}_01`);
  const hostile = (await rowsOnScreen(page)).filter((r) => r.cells.domain === `${HOSTILE}_01`);
  assert.equal(hostile.length, 1);
  assert.equal(hostile[0].cells.chain, HOSTILE);
  assert.equal(await page.textContent('#map-title'), `Domain map: ${HOSTILE}`);
  assert.deepEqual(await page.$$eval('#map svg [data-role="lane-label"]', (l) => l.map((e) => e.textContent)), [`${HOSTILE}_01`]);
  assert.equal(await page.locator('img').count(), 0);

  // A domain whose structure is missing has no map, and the note says why.
  await pick(page, 'NOSUCHMODEL_01');
  assert.equal(await page.locator('#map svg').count(), 0);
  assert.match(await page.textContent('#map-note'), /^No map: .*NOSUCHMODEL/);
  assert.deepEqual(errors, []);
  await page.locator('body').screenshot({ path: path.join(out, 'measure-report.png') });
  await close();
});
