// How long Chromium takes to show the first screen of a report: from navigation to the
// table's first rows drawn (the script marks the page ready after its first draw), over
// a file:// URL, fresh browser context each time.
// usage: node report_load.mjs NODE_MODULES REPORT.html [rounds]
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [modules, report, rounds = '5'] = process.argv.slice(2);
const { chromium } = createRequire(path.resolve(modules) + path.sep)('playwright-core');
const browser = await chromium.launch({ executablePath: process.env.VORAL_CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] });
const wall = [], page_ms = [];
for (let i = 0; i < Number(rounds); ++i) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  const page = await context.newPage();
  const t0 = performance.now();
  await page.goto(pathToFileURL(path.resolve(report)).href, { waitUntil: 'commit' });
  await page.waitForSelector('body[data-ready="true"] #spacer > .grid', { timeout: 60000 });
  wall.push(performance.now() - t0);
  // The page's own clock: from the start of navigation to the first screen drawn.
  page_ms.push(await page.evaluate(() => performance.getEntriesByName('voral-first-screen')[0].startTime));
  await context.close();
}
await browser.close();
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
console.log(`first screen: median ${median(wall).toFixed(0)} ms wall (${wall.map((x) => x.toFixed(0)).join(', ')}), ` +
  `median ${median(page_ms).toFixed(0)} ms on the page's clock`);
