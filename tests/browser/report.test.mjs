// The HTML report in headless Chromium: two reports, one of the end-to-end cases'
// domain files (with hostile file names beside them) and one of 100,000 CathDomall
// chains, each checked against the rows `voral screen --format tsv` wrote in the same run.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { manyChains } from './many_chains.mjs';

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

// A page of the report with every console error and uncaught exception collected.
async function open(report) {
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1400, height: 1000 } });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('request', (r) => { if (!r.url().startsWith('file:') && !r.url().startsWith('blob:') && !r.url().startsWith('data:')) errors.push(`fetched ${r.url()}`); });
  await page.goto(pathToFileURL(report).href);
  await page.waitForSelector('body[data-ready="true"]');
  return { page, errors, close: () => context.close() };
}

async function showFilter(page, value) {
  await page.selectOption('#filter', value);
  return Number(await page.getAttribute('#shown', 'data-shown'));
}

async function downloaded(page) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
  return fs.readFileSync(await download.path());
}

// Picks the first shown kesto FAIL row; returns its index in input order.
async function pickFirstKestoFail(page) {
  await showFilter(page, 'kesto-fail');
  const row = page.locator('#spacer > .grid:not([hidden])').first();
  const index = Number(await row.getAttribute('data-index'));
  await row.click();
  await page.waitForSelector('#map svg [data-role="insertion"]');
  return index;
}

// What every report must do, against the rows of the same run.
async function checkReport(page, errors, tsv) {
  const { header, rows } = tsvRows(tsv);
  assert.equal(Number(await page.getAttribute('#row-count', 'data-rows')), rows.length);

  const fails = rows.filter(isFail);
  assert.ok(fails.length > 0);
  assert.equal(await showFilter(page, 'fail'), fails.length);
  const drawn = await page.$$eval('#spacer > .grid:not([hidden])', (els) => els.map((e) => [e.dataset.kesto, e.dataset.mirel]));
  assert.ok(drawn.length > 0 && drawn.every(([k, m]) => k === 'FAIL' || m === 'FAIL'), JSON.stringify(drawn));
  assert.ok(drawn.length <= 100, `${drawn.length} rows in the document: the table must draw only what is in view`);
  assert.deepEqual(await downloaded(page), tsvOf(header, fails));
  await showFilter(page, 'all');
  assert.deepEqual(await downloaded(page), tsv);

  const index = await pickFirstKestoFail(page);
  const c = rows[index].split('\t');
  assert.equal(c[2], 'FAIL');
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
  await page.fill('#search', 'script>');
  await page.waitForFunction(() => document.querySelector('#shown').dataset.shown === '1');
  assert.equal(await page.locator('#spacer > .grid:not([hidden]) span').first().textContent(),
    'a</script><script>window.broken=1</script>&amp;.domains');
  await page.fill('#search', '');
  await page.waitForFunction((n) => document.querySelector('#shown').dataset.shown === String(n),
    tsvRows(tsv).rows.length);
  await checkReport(page, errors, tsv);

  // Hovering names the residue: the first position of the chain bar is its first residue.
  const area = await page.locator('#map svg [data-role="hover-area"]').boundingBox();
  await page.mouse.move(area.x + 1, area.y + 2);
  assert.match(await page.textContent('#map-hover'), /^chain \S+, residue -?\d+\S*, position 0$/);

  // A mirel FAIL numbers the lone domain's segments, as many as the row says.
  await showFilter(page, 'mirel-fail');
  const row = page.locator('#spacer > .grid:not([hidden])').first();
  const columns = tsvRows(tsv).rows[Number(await row.getAttribute('data-index'))].split('\t');
  await row.click();
  assert.equal(await page.locator('#map svg [data-role="segment-number"]').count(), Number(columns[10]));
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
  await page.fill('#search', '1r19');
  await page.waitForFunction(() => document.querySelector('#shown').dataset.shown !== '100000');
  const r19 = await pickFirstKestoFail(page);
  assert.match(rows[r19], /^1r19A\t/);
  assert.ok((await page.locator('#map svg [data-role="break"]').count()) > 0);
  await page.locator('#map-section').screenshot({ path: path.join(out, 'report-map.png') });
  if (process.env.VORAL_SCREENSHOT) fs.copyFileSync(path.join(out, 'report-map.png'), process.env.VORAL_SCREENSHOT);
  await page.fill('#search', '');

  // Sorted by kesto's ratio, largest first: the first row drawn has the largest ratio.
  await showFilter(page, 'kesto-fail');
  await page.click('#table-head [data-column="ratio"]');
  await page.click('#table-head [data-column="ratio"]');
  const largest = Math.max(...rows.filter((l) => l.split('\t')[2] === 'FAIL').map((l) => Number(l.split('\t')[9])));
  assert.equal(Number(await page.locator('#spacer > .grid:not([hidden]) span:nth-child(10)').first().textContent()), largest);

  // Scrolled to the end, the last rows are drawn, and still only those in view.
  await showFilter(page, 'all');
  await page.click('#table-head [data-column="input"]');
  await page.$eval('#viewport', (v) => { v.scrollTop = v.scrollHeight; });
  await page.waitForFunction(() => [...document.querySelectorAll('#spacer > .grid:not([hidden])')]
    .some((e) => parseFloat(e.style.top) >= (100000 - 2) * 22));
  assert.ok((await page.locator('#spacer > .grid:not([hidden])').count()) <= 100);
  assert.deepEqual(errors, []);
  await close();
});
