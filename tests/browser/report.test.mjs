// The HTML report in headless Chromium: reports of the end-to-end cases' domain files
// (with hostile file names beside them), of real chopping tables (Merizo's CATH-663,
// Chainsaw's AlphaFold model) and of 100,000 CathDomall chains, each checked against the
// rows `voral screen --format tsv` wrote in the same run. What is checked is what
// Chromium lays out: the rows drawn in the table's box, the boxes of the map's labels.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { manyChains } from './many_chains.mjs';
import { openPage, showFilter, rowsOnScreen, checkRowsOnScreen, search, downloaded } from './pages.mjs';

const voral = process.env.VORAL;
const tree = process.env.VORAL_TREE;
const work = process.env.VORAL_BROWSER_WORK;
const require = createRequire(path.join(work, 'node_modules') + path.sep);
const { chromium } = require('playwright-core');

const out = path.join(work, 'run');
let browser;

// Runs voral screen with a report; returns the TSV it wrote, as bytes, and the report path.
function screen(name, args) {
  const report = path.join(out, `${name}.html`);
  const tsv = path.join(out, `${name}.tsv`);
  const run = spawnSync(voral, ['screen', '-q', '--report', report, '-o', tsv, ...args], { cwd: out });
  assert.ok(run.status === 0 || run.status === 1, `voral screen ${name}: status ${run.status}\n${run.stderr}`);
  return { report, tsv: fs.readFileSync(tsv) };
}

// The TSV's rows as byte strings (latin1), header apart; columns kesto and mirel are 2 and 3.
function tsvRows(bytes) {
  const lines = bytes.toString('latin1').split('\n');
  assert.equal(lines.pop(), '');
  return { header: lines[0], rows: lines.slice(1) };
}
const isFail = (line) => {
  const c = line.split('\t');
  return c[2] === 'FAIL' || c[3] === 'FAIL';
};
const tsvOf = (header, rows) => Buffer.from([header, ...rows].map((l) => l + '\n').join(''), 'latin1');

const open = (report) => openPage(browser, report);

const COLUMNS = ['input', 'code', 'kesto', 'mirel', 'reason', 'insertion', 'insertion_size', 'host', 'host_size',
  'ratio', 'segments', 'domains'];
const FILTERS = {
  all: () => true,
  fail: (c) => c[2] === 'FAIL' || c[3] === 'FAIL',
  'kesto-fail': (c) => c[2] === 'FAIL',
  'mirel-fail': (c) => c[3] === 'FAIL',
  pass: (c) => (c[2] === 'PASS' || c[3] === 'PASS') && ['-', 'PASS'].includes(c[2]) && ['-', 'PASS'].includes(c[3]),
  error: (c) => c[2] === 'ERROR' || c[3] === 'ERROR',
  none: (c) => c[3] === 'NONE',
};

// The TSV rows (indexes) a view must show, in order: a filter, a search in input, code,
// reason, insertion and host, and a sort (a column, descending or not; ties in input order).
function expectedView(rows, { filter = 'all', search = '', sort = null, descending = false } = {}) {
  const cells = rows.map((l) => l.split('\t'));
  const needle = search.toLowerCase();
  let view = cells.map((c, i) => i).filter((i) => FILTERS[filter](cells[i]) &&
    (!needle || [0, 1, 4, 5, 7].some((k) => cells[i][k].toLowerCase().includes(needle))));
  if (sort !== null) {
    const k = COLUMNS.indexOf(sort);
    const numeric = ['insertion_size', 'host_size', 'ratio', 'segments', 'domains'].includes(sort);
    const key = (i) => (numeric ? (cells[i][k] === '' ? -Infinity : Number(cells[i][k])) : cells[i][k]);
    view = view.sort((a, b) => (key(a) < key(b) ? -1 : key(a) > key(b) ? 1 : a - b) * (descending && key(a) !== key(b) ? -1 : 1));
  }
  return view;
}

// What the ratio column shows: the reason's ratio, as the command wrote it there.
const reasonRatio = (c) => (c[4].match(/ratio (\S+) > 1\.6/) || [])[1];

// The rows on screen are the view's rows, each cell the row's field (the ratio as its
// reason writes it).
function checkOnScreen(page, rows, view, what) {
  return checkRowsOnScreen(page, view, (index, name) => {
    const c = rows[index].split('\t');
    const k = COLUMNS.indexOf(name);
    if (/[^\x20-\x7e]|\\/.test(c[k])) return undefined;  // a name in bytes the TSV escapes or does not decode
    return name === 'ratio' && c[k] ? reasonRatio(c) : c[k];
  }, what);
}

// Every column of the command's TSV (its header, from the library's table of a row's
// fields) has a visible head and, in every row on screen, a visible cell holding the
// row's field: a column added to that table reaches the page's table.
async function checkEveryColumn(page, header, rows) {
  const names = header.split('\t');
  const laidOut = await page.evaluate((names) => {
    const shown = (e) => Boolean(e) && e.checkVisibility({ visibilityProperty: true, opacityProperty: true }) &&
      e.getBoundingClientRect().width > 0 && e.getBoundingClientRect().height > 0;
    const view = document.getElementById('viewport').getBoundingClientRect();
    const onScreen = [...document.querySelectorAll('#spacer > *')].filter((e) => shown(e) &&
      e.getBoundingClientRect().bottom > view.top && e.getBoundingClientRect().top < view.bottom);
    const cell = (e, name) => [...e.children].find((c) => c.dataset.column === name);
    return {
      heads: names.filter((name) => shown(document.querySelector(`#table-head [data-column="${name}"]`))),
      rows: onScreen.map((e) => ({ index: Number(e.dataset.index),
        cells: Object.fromEntries(names.filter((name) => shown(cell(e, name)) || cell(e, name)?.textContent === '')
          .map((name) => [name, cell(e, name).textContent])) })),
    };
  }, names);
  assert.deepEqual(laidOut.heads, names);
  assert.ok(laidOut.rows.length > 0);
  for (const { index, cells } of laidOut.rows) {
    const c = rows[index].split('\t');
    if (c.some((field) => /[^\x20-\x7e]|\\/.test(field))) continue;  // bytes the TSV escapes or does not decode
    assert.deepEqual(cells, Object.fromEntries(names.map((name, k) =>
      [name, name === 'ratio' && c[k] ? reasonRatio(c) : c[k]])), `row ${index}`);
  }
}

// Every filter, on the page and in the TSV, and the rows each leaves on screen.
async function checkEveryFilter(page, rows, what, sorted = {}) {
  for (const filter of Object.keys(FILTERS)) {
    await showFilter(page, filter);
    await checkOnScreen(page, rows, expectedView(rows, { filter, ...sorted }), `${what}, ${filter}`);
  }
  await showFilter(page, 'all');
}

// Picks the first shown kesto FAIL row; returns its index in input order.
async function pickFirstKestoFail(page) {
  await showFilter(page, 'kesto-fail');
  const { index } = (await rowsOnScreen(page))[0];
  await page.locator(`#spacer > .grid[data-index="${index}"]:visible`).click();
  await page.waitForSelector('#map svg [data-role="insertion"]');
  return index;
}

// What every report must do, against the rows of the same run.
async function checkReport(page, errors, tsv) {
  const { header, rows } = tsvRows(tsv);
  assert.equal(Number(await page.getAttribute('#row-count', 'data-rows')), rows.length);

  await checkEveryFilter(page, rows, 'report');
  const fails = rows.filter(isFail);
  assert.ok(fails.length > 0);
  assert.equal(await showFilter(page, 'fail'), fails.length);
  const inDocument = await page.locator('#spacer > .grid').count();
  assert.ok(inDocument <= 100, `${inDocument} rows in the document: the table must draw only what is in view`);
  assert.deepEqual(await downloaded(page), tsvOf(header, fails));
  await showFilter(page, 'all');
  assert.deepEqual(await downloaded(page), tsv);

  const index = await pickFirstKestoFail(page);
  const c = rows[index].split('\t');
  assert.equal(c[2], 'FAIL');
  // The map's caption gives the ratio as the reason does.
  assert.match(await page.textContent('#map svg [data-role="ratio"]'), new RegExp(`; ratio ${reasonRatio(c).replace('.', '\\.')} > 1\\.6$`));
  const insertion = page.locator('#map svg [data-role="insertion"]');
  assert.equal(await insertion.getAttribute('data-domain'), c[5]);
  assert.equal(await insertion.getAttribute('data-size'), c[6]);
  const host = page.locator('#map svg [data-role="host"]');
  assert.equal(await host.getAttribute('data-domain'), c[7]);
  assert.equal(await host.getAttribute('data-size'), c[8]);
  assert.equal(await page.getAttribute('#map svg [data-role="ratio"]', 'data-ratio'), c[9]);
  // The insertion sits in the host's gap: inside it, position by position.
  const gap = page.locator('#map svg [data-role="gap"]');
  assert.ok(Number(await gap.getAttribute('data-start')) <= Number(await insertion.getAttribute('data-start')));
  assert.ok(Number(await gap.getAttribute('data-end')) >= Number(await insertion.getAttribute('data-end')));
  assert.deepEqual(errors, []);
  return { index, columns: c };
}

before(async () => {
  fs.rmSync(out, { recursive: true, force: true });
  fs.mkdirSync(out, { recursive: true });
  browser = await chromium.launch({ executablePath: process.env.VORAL_CHROMIUM, args: ['--no-sandbox'] });
});
after(async () => { if (browser) await browser.close(); });

test('the report of the end-to-end cases, hostile file names among them', async () => {
  const cases = path.join(tree, 'tests', 'cases');
  const dirs = [], files = [];
  for (const name of fs.readdirSync(cases).sort()) {
    const domains = path.join(cases, name, 'test.domains');
    if (fs.existsSync(domains)) files.push(Buffer.from(domains));
    if (fs.existsSync(path.join(cases, name, 'dssp'))) dirs.push(`${path.join(cases, name, 'dssp')} _ .dssp\n`);
  }
  // Names a report must carry as data: markup that would end the data's script element,
  // the two line separators that end a line in older script parsers, a byte that is not
  // UTF-8 (its TSV must still come back byte for byte), a tab and a backslash.
  const source = fs.readFileSync(path.join(cases, 'ratio-1-5', 'test.domains'));
  const hostile = [
    Buffer.from('a</script><script>window.broken=1</script>&amp;.domains'),
    Buffer.from('line\u2028separator\u2029.domains'),
    Buffer.concat([Buffer.from('byte-'), Buffer.from([0xff, 0xc3]), Buffer.from('.domains')]),
    Buffer.from('tab\there\\and back.domains'),
  ];
  for (const name of hostile) {
    const file = Buffer.concat([Buffer.from(out + '/'), name]);
    fs.mkdirSync(path.dirname(file.toString('latin1')), { recursive: true });  // the '/'s of "</script>"
    fs.writeFileSync(file, source);
    files.push(name);
  }
  fs.writeFileSync(path.join(out, 'cases.list'), Buffer.concat(files.map((f) => Buffer.concat([f, Buffer.from('\n')]))));
  fs.writeFileSync(path.join(out, 'cases.dirs'), dirs.join(''));
  const { report, tsv } = screen('cases', ['--files-from', 'cases.list', '--dssp-dirs', 'cases.dirs', '--lenient']);

  const { page, errors, close } = await open(report);
  assert.equal(await page.evaluate(() => window.broken), undefined);
  await search(page, 'script>');
  const found = await rowsOnScreen(page);
  assert.equal(found.length, 1);
  assert.equal(found[0].cells.input, 'a</script><script>window.broken=1</script>&amp;.domains');
  const { rows } = tsvRows(tsv);
  for (const needle of ['1hpv', 'ratio-1', 'gap of']) {
    await search(page, needle);
    await checkOnScreen(page, rows, expectedView(rows, { search: needle }), `search ${needle}`);
  }
  await search(page, '');
  // Domain files name their protein: the code column says more than the input, and shows.
  assert.ok(await page.locator('#table-head [data-column="code"]').isVisible());
  await checkEveryColumn(page, tsvRows(tsv).header, rows);
  await checkReport(page, errors, tsv);

  // Hovering names the residue: the first position of the chain bar is its first residue.
  const area = await page.locator('#map svg [data-role="hover-area"]').boundingBox();
  await page.mouse.move(area.x + 1, area.y + 2);
  assert.match(await page.textContent('#map-hover'), /^chain \S+, residue -?\d+\S*, position 0$/);

  // A mirel FAIL numbers the lone domain's segments, as many as the row says.
  await showFilter(page, 'mirel-fail');
  const first = (await rowsOnScreen(page))[0];
  const columns = rows[first.index].split('\t');
  await page.locator(`#spacer > .grid[data-index="${first.index}"]:visible`).click();
  assert.equal(await page.locator('#map svg [data-role="segment-number"]').count(), Number(columns[10]));

  // Each domain's segments are painted, and its legend's swatch, in the viewer scripts'
  // colour of that domain.
  const header = fs.readFileSync(path.join(tree, 'include', 'voral', 'viewer_scripts.h'), 'utf8');
  const palette = [.../domain_palette = \{(.*?)\};/s.exec(header)[1].matchAll(/"#([0-9A-F]{6})"/g)]
    .map(([, hex]) => `rgb(${[0, 2, 4].map((k) => parseInt(hex.slice(k, k + 2), 16)).join(', ')})`);
  const painted = await page.evaluate(() => {
    const legend = [...document.querySelectorAll('#map [data-role="legend-item"]')];
    return legend.map((item) => ({
      swatch: getComputedStyle(item.querySelector('.swatch')).backgroundColor,
      segments: [...document.querySelectorAll('#map svg [data-role="segment"]')]
        .filter((s) => s.dataset.domain === item.dataset.domain && s.getBoundingClientRect().width > 0)
        .map((s) => getComputedStyle(s).fill),
    }));
  });
  assert.ok(painted.length >= 1 && painted.length <= palette.length && painted[0].segments.length >= 2);
  painted.forEach((d, k) => assert.deepEqual(d, { swatch: palette[k], segments: d.segments.map(() => palette[k]) }));
  assert.deepEqual(errors, []);
  await close();
});

test('a report of 100,000 CathDomall chains', async () => {
  fs.writeFileSync(path.join(out, 'CathDomall'), manyChains(100000));
  const { report, tsv } = screen('many', ['--dssp', path.join(tree, 'tests', 'data'), '--cath-domall', 'CathDomall']);
  const rows = tsvRows(tsv).rows;
  assert.equal(rows.length, 100000);
  // The page's own size (a report of no row) apart, under 200 bytes a row.
  fs.writeFileSync(path.join(out, 'empty'), '');
  const pageSize = fs.statSync(screen('empty', ['--numbering', 'sequential', '--cath-domall', 'empty']).report).size;
  const perRow = (fs.statSync(report).size - pageSize) / rows.length;
  console.log(`report of ${rows.length} rows: ${fs.statSync(report).size} bytes, ${perRow.toFixed(1)} a row`);
  assert.ok(perRow < 200, `${perRow} bytes a row`);

  const { page, errors, close } = await open(report);
  await checkReport(page, errors, tsv);

  // Found by its protein, the map of a kesto FAIL on 1r19's four chains marks its breaks;
  // kept as the picture in docs/ (VORAL_SCREENSHOT) and beside the run.
  await showFilter(page, 'all');
  await search(page, '1r19');
  await checkOnScreen(page, rows, expectedView(rows, { search: '1r19' }), 'search 1r19');
  const r19 = await pickFirstKestoFail(page);
  await checkOnScreen(page, rows, expectedView(rows, { search: '1r19', filter: 'kesto-fail' }), 'search 1r19, kesto FAIL');
  assert.match(rows[r19], /^1r19A\t/);
  assert.ok((await page.locator('#map svg [data-role="break"]').count()) > 0);
  await page.locator('#map-section').screenshot({ path: path.join(out, 'report-map.png') });
  if (process.env.VORAL_SCREENSHOT) fs.copyFileSync(path.join(out, 'report-map.png'), process.env.VORAL_SCREENSHOT);
  await search(page, '');

  // Sorted by kesto's ratio, largest first, and by the domain count: the rows on screen
  // are the view's first, in the order the TSV's numbers give.
  await showFilter(page, 'kesto-fail');
  await page.click('#table-head [data-column="ratio"]');
  await checkOnScreen(page, rows, expectedView(rows, { filter: 'kesto-fail', sort: 'ratio' }), 'kesto FAIL by ratio');
  await page.click('#table-head [data-column="ratio"]');
  await checkOnScreen(page, rows, expectedView(rows, { filter: 'kesto-fail', sort: 'ratio', descending: true }),
    'kesto FAIL by ratio, largest first');
  await page.click('#table-head [data-column="domains"]');
  await checkEveryFilter(page, rows, 'sorted by domains', { sort: 'domains' });  // the filters keep the sort
  await page.click('#table-head [data-column="input"]');

  // Scrolled to the end, the last rows are on screen, and still only those in view.
  await showFilter(page, 'all');
  await page.$eval('#viewport', (v) => { v.scrollTop = v.scrollHeight; });
  const view = expectedView(rows, { sort: 'input' });
  await page.waitForFunction(() => [...document.querySelectorAll('#spacer > .grid:not([hidden])')]
    .some((e) => parseFloat(e.style.top) >= (100000 - 2) * 22));
  const atEnd = await rowsOnScreen(page);
  assert.deepEqual(atEnd.map((r) => r.index), view.slice(view.length - atEnd.length));
  assert.ok(atEnd.length >= 15 && (await page.locator('#spacer > .grid').count()) <= 100);
  assert.deepEqual(errors, []);
  await close();
});

// The boxes of the elements a selector finds, as Chromium lays them out.
const boxes = (page, selector) => page.$$eval(selector, (els) => els.map((e) => {
  const b = e.getBoundingClientRect();
  const own = [...e.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE).map((n) => n.nodeValue).join('');
  return { left: b.left, right: b.right, top: b.top, bottom: b.bottom, text: own };  // its title apart
}));
const inside = (b, outer) => b.left >= outer.left - 0.5 && b.right <= outer.right + 0.5 && b.top >= outer.top - 0.5 &&
  b.bottom <= outer.bottom + 0.5;
const apart = (a, b) => a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
function allApart(list, what) {
  for (let i = 0; i < list.length; ++i)
    for (let j = i + 1; j < list.length; ++j) assert.ok(apart(list[i], list[j]), `${what}: '${list[i].text}' over '${list[j].text}'`);
}

// The pixels of a PNG (a screenshot), decoded by Chromium itself in a blank page.
async function pixels(png) {
  const blank = await browser.newPage();
  const data = await blank.evaluate(async (b64) => {
    const img = new Image();
    img.src = `data:image/png;base64,${b64}`;
    await img.decode();
    const canvas = document.createElement('canvas');
    canvas.width = img.width;
    canvas.height = img.height;
    const g = canvas.getContext('2d');
    g.drawImage(img, 0, 0);
    return { width: img.width, height: img.height, rgba: Array.from(g.getImageData(0, 0, img.width, img.height).data) };
  }, png.toString('base64'));
  await blank.close();
  return data;
}

test('real tables: Merizo\'s CATH-663 and Chainsaw\'s AlphaFold model', async () => {
  // CATH-663 as Merizo's benchmark writes it, its ":X_Y" labels after each domain
  // dropped, read as a tab-separated generic table (chain id column 2, ranges column 7).
  // Its name holds markup, which the page's heading must show as text.
  const csv = fs.readFileSync(path.join(tree, 'tests', 'data', 'choppings', 'CATH-663.csv'), 'utf8');
  const name = '663 <img src=x onerror=window.broken=1>.tsv';
  fs.writeFileSync(path.join(out, name), csv.replace(/:\d+_\d+/g, '').replaceAll(',', '\t'));
  const { report, tsv } = screen('cath663', ['--choppings', name, '--chopping-format', 'generic', '--id-column', '2',
    '--chopping-column', '7', '--domain-sep', '|', '--segment-sep', '_', '--numbering', 'sequential']);
  const { rows } = tsvRows(tsv);
  assert.equal(rows.length, 663);
  const { page, errors, close } = await open(report);
  assert.equal(await page.evaluate(() => window.broken), undefined);
  assert.equal(await page.locator('img').count(), 0);
  const heading = await page.textContent('#heading');
  assert.ok(heading.startsWith(`input: ${name} \u00b7 options: --chopping-format generic --id-column 2`), heading);
  assert.match(heading, / \u00b7 \d{4}-\d\d-\d\d \d\d:\d\d UTC$/);
  // A table's chain id is its input and its code: no code column.
  assert.equal(await page.locator('#table-head [data-column="code"]').count(), 0);
  assert.ok(await page.locator('#table-head [data-column="domains"]').isVisible());

  // No chain of it is a mirel FAIL: nothing on screen; one chain is 1a59's.
  await checkEveryFilter(page, rows, 'CATH-663');
  await showFilter(page, 'mirel-fail');
  assert.deepEqual(await rowsOnScreen(page), []);
  await showFilter(page, 'all');
  await search(page, '1a59');
  await checkOnScreen(page, rows, expectedView(rows, { search: '1a59' }), 'search 1a59');
  const [only] = await rowsOnScreen(page);
  assert.equal(only.cells.input, '1a59A');

  // A screenshot of the table's box: below the one row, nothing is drawn (a row left in
  // the document, shown, would put its text and stripes there).
  const view = await page.locator('#viewport').boundingBox();
  const shot = await pixels(await page.screenshot({ clip: view }));
  const from = Math.ceil(only.bottom - view.y) + 1;
  let drawn = 0;
  for (let y = from; y < shot.height - 2; ++y)
    for (let x = 2; x < shot.width - 2; ++x) {
      const at = 4 * (y * shot.width + x);
      if (shot.rgba[at] < 250 || shot.rgba[at + 1] < 250 || shot.rgba[at + 2] < 250) ++drawn;
    }
  assert.ok(shot.height - from > 200, 'room below the row');
  assert.equal(drawn, 0, `${drawn} pixels drawn below the only row shown`);

  // 1a59A: 223-330 in the gap of 15-222_331-363. Its map writes those boundaries, each
  // apart from the others; its ticks are round residue numbers, apart; and the ratio
  // shows as the reason writes it, in the table and in the caption.
  await page.locator(`#spacer > .grid[data-index="${only.index}"]:visible`).click();
  await page.waitForSelector('#map svg [data-role="insertion"]');
  const c = rows[only.index].split('\t');
  assert.equal(only.cells.ratio, reasonRatio(c));
  assert.equal(reasonRatio(c), '2.23');
  assert.match(await page.textContent('#map svg [data-role="ratio"]'), /; ratio 2\.23 > 1\.6$/);
  const written = await boxes(page, '#map svg [data-role="boundary"]');
  assert.deepEqual(written.map((b) => b.text).sort(), ['15', '222', '223', '330', '331', '363']);
  allApart(written, 'boundaries');
  const ticks = await boxes(page, '#map svg [data-role="tick"]');
  assert.ok(ticks.length >= 5);
  const step = Number(ticks[1].text) - Number(ticks[0].text);
  assert.ok([1, 2, 5].some((m) => [1, 10, 100, 1000].some((p) => m * p === step)), `tick step ${step}`);
  for (const t of ticks) assert.equal(Number(t.text) % step, 0, t.text);
  allApart(ticks, 'ticks');

  // The plots: y ticks and titles inside their pictures, the tallest bar under the top
  // tick, and the threshold's label over no bar.
  for (const plot of ['ratio-plot', 'domain-plot']) {
    const [svg] = await boxes(page, `svg[data-role="${plot}"]`);
    const labels = await boxes(page, `svg[data-role="${plot}"] [data-role="y-tick"], svg[data-role="${plot}"] [data-role="y-title"]`);
    for (const l of labels) assert.ok(inside(l, svg), `${plot}: '${l.text}' outside its picture`);
    const top = Math.max(...(await page.$$eval(`svg[data-role="${plot}"] [data-role="y-tick"]`, (e) => e.map((t) => Number(t.dataset.value)))));
    const tallest = Math.max(...(await page.$$eval(`svg[data-role="${plot}"] rect[data-count]`, (e) => e.map((r) => Number(r.dataset.count)))));
    assert.ok(top >= tallest, `${plot}: top tick ${top} under a bar of ${tallest}`);
  }
  const [threshold] = await boxes(page, '[data-role="threshold-label"]');
  for (const bar of await boxes(page, 'svg[data-role="ratio-plot"] rect[data-count]')) assert.ok(apart(threshold, bar));
  await page.screenshot({ path: path.join(out, 'cath663.png'), fullPage: true });
  assert.deepEqual(errors, []);
  await close();

  // Chainsaw's AlphaFold model with its DSSP file: its long ids fit left of the map, whole.
  const af = screen('alphafold', ['--choppings', path.join(tree, 'tests', 'data', 'choppings', 'chainsaw_merizo_expected.tsv'),
    '--chopping-format', 'generic', '--chopping-column', '4', '--dssp', path.join(tree, 'tests', 'data', 'choppings')]);
  const second = await open(af.report);
  const [model] = await rowsOnScreen(second.page);
  assert.match(tsvRows(af.tsv).rows[model.index], /^AF-A0A1W2PQ64-F1-model_v4\t/);
  await second.page.locator(`#spacer > .grid[data-index="${model.index}"]:visible`).click();
  await second.page.waitForSelector('#map svg [data-role="segment"]');
  const [map] = await boxes(second.page, '#map svg');
  const lanes = await boxes(second.page, '#map svg [data-role="lane-label"]');
  assert.deepEqual(lanes.map((l) => l.text), ['1. AF-A0A1W2PQ64-F1-model_v4_01', '2. AF-A0A1W2PQ64-F1-model_v4_02']);
  for (const l of lanes) assert.ok(inside(l, map), `'${l.text}' clipped`);
  const [firstBar] = await boxes(second.page, '#map svg [data-role="segment"]');
  for (const l of lanes) assert.ok(l.right <= firstBar.left + 0.5, `'${l.text}' over the segments`);
  await second.page.locator('#map-section').screenshot({ path: path.join(out, 'alphafold-map.png') });
  assert.deepEqual(second.errors, []);
  await second.close();
});
