// The measures' report: reads the chains and rows the writer put in the page
// (libs/pictures/measure_report_data.h says their form) and draws the distributions, the
// table and the domain map of the chosen chain from them. Nothing is fetched.
(function () {
  'use strict';

  const { pageData, text, svgElement, svgText, textWidth, roundStep, barChart, unpack, positionLabel } = voralShared;

  const PALETTE = pageData('voral-palette');
  // The columns of `voral measure --format tsv`, from the page (the library's table of a
  // measure row's fields): a name and how it is written.
  const COLUMNS = pageData('voral-columns').map(([name, kind]) => ({ name, kind }));
  const columnNamed = (name) => COLUMNS.findIndex((column) => column.name === name);
  // TED's thresholds, from the page: [{column, value, side}], side 'at_least' or 'below'
  // the side a domain passes on.
  const THRESHOLDS = pageData('voral-thresholds').map(([name, value, side]) => ({ column: columnNamed(name), name,
    value, side }));
  const passes = (t, v) => (t.side === 'at_least' ? v >= t.value : v < t.value);
  const sideText = (t, pass) => ((t.side === 'at_least') === pass ? '\u2265' : '<');
  const numeric = (c) => ['count', 'ratio', 'decimal'].includes(COLUMNS[c].kind);
  const searched = (c) => ['text', 'text_or_null', 'verdict'].includes(COLUMNS[c].kind);
  const WIDTHS = { domain: 'minmax(9.5rem, 2fr)', chain: 'minmax(5rem, 1fr)', chopping: 'minmax(6rem, 1.5fr)',
    md5_domain: '5rem', reason: 'minmax(8rem, 2fr)', role: '4.5rem' };
  const widthOf = (c) => WIDTHS[COLUMNS[c].name] || (COLUMNS[c].kind === 'verdict' ? '4.2rem' : '4.4rem');
  const GLOBULAR = columnNamed('globular'), REASON = columnNamed('reason'), DOMAIN = columnNamed('domain');
  const KESTO = columnNamed('kesto'), MIREL = columnNamed('mirel');

  // Every row, in the run's order; the chain of each (an index into chains) and its
  // segments on that chain (the element after the columns).
  const rows = [], rowChain = [], chains = [], chainRows = [];
  const SEGMENTS = COLUMNS.length;

  function load() {
    for (const [chain, chainRowsOf] of pageData('voral-chains')) {
      const index = chains.length;
      chains.push(chain ? { file: chain[0], runs: chain[1], plddt: chain[2] } : null);
      chainRows.push([]);
      for (const r of chainRowsOf) {
        chainRows[index].push(rows.length);
        rowChain.push(index);
        rows.push(r);
      }
    }
  }

  // Row i's column c as the TSV writes it ('' where it has no value), or [bytes].
  function columnValue(i, c) {
    const v = rows[i][c];
    if (v === null) return '';
    if (typeof v === 'boolean') return v ? 'true' : 'false';
    if (typeof v === 'number') return String(v);
    return v;
  }

  const valueOf = (i, c) => (rows[i][c] === null ? null : Number(rows[i][c]));

  // ---------------------------------------------------------------- distributions

  // The histogram of a column's values, with the threshold's line and the side it passes on.
  function drawDistribution(container, t) {
    const values = [];
    for (let i = 0; i < rows.length; ++i) {
      const v = valueOf(i, t.column);
      if (v !== null && Number.isFinite(v)) values.push(v);
    }
    const figure = document.createElement('figure');
    figure.dataset.column = t.name;
    const caption = document.createElement('figcaption');
    const passing = values.filter((v) => passes(t, v)).length;
    caption.textContent = `${t.name}: ${values.length} domain${values.length === 1 ? '' : 's'}` +
      (values.length < rows.length ? ` (${rows.length - values.length} without a value)` : '') +
      `, ${passing} ${sideText(t, true)} ${t.value}`;
    figure.appendChild(caption);
    const plot = document.createElement('div');
    figure.appendChild(plot);
    container.appendChild(figure);
    // Some twenty bins of a round width, the threshold among their edges' range.
    const lo0 = Math.min(t.value, ...values), hi0 = Math.max(t.value, ...values);
    const width = roundStep(((hi0 - lo0) || 1) / 20 * 1000) / 1000;
    const lo = Math.floor(lo0 / width) * width;
    const count = Math.max(1, Math.floor((hi0 - lo) / width) + 1);
    const bins = new Array(count).fill(0);
    for (const v of values) ++bins[Math.min(count - 1, Math.floor((v - lo) / width))];
    const digits = Math.max(0, -Math.floor(Math.log10(width)));
    const bars = bins.map((n, k) => ({ label: (lo + k * width).toFixed(digits), values: [n] }));
    barChart(plot, bars, [{ name: t.name, colour: PALETTE[4] }], {
      title: `distribution of ${t.name}`, role: 'distribution', xTitle: `${t.name} (bins from their left edge)`,
      yTitle: 'domains', labelEvery: Math.ceil(count / 6),
      after: (svg, { left, top, plotW, plotH, slot }) => {
        const x = left + ((t.value - lo) / width) * slot;
        svgElement('line', { x1: x, y1: top - 4, x2: x, y2: top + plotH, stroke: '#a34400', 'stroke-width': 2,
          'stroke-dasharray': '4 2', 'data-role': 'threshold', 'data-column': t.name, 'data-value': t.value }, svg);
        const label = `TED ${sideText(t, true)} ${t.value}`;
        const fits = x + 3 + textWidth(label, 10) <= left + plotW;
        svgText(label, { x: fits ? x + 3 : x - 3, y: top - 6, 'text-anchor': fits ? 'start' : 'end', fill: '#a34400',
          class: 'threshold-label', 'data-role': 'threshold-label' }, svg);
      },
    });
  }

  function drawSummary() {
    const summary = document.getElementById('summary');
    for (const t of THRESHOLDS) if (t.column >= 0) drawDistribution(summary, t);
    const rowCount = document.getElementById('row-count');
    const chainCount = chains.length;
    rowCount.textContent = `${rows.length} domain${rows.length === 1 ? '' : 's'} of ${chainCount} chain` +
      (chainCount === 1 ? '' : 's');
    rowCount.dataset.rows = rows.length;
  }

  // ---------------------------------------------------------------- table

  // The filters of the page's select, and one pair per threshold, added to it.
  const FILTERS = {
    all: () => true,
    globular: (i) => rows[i][GLOBULAR] === true,
    'not-globular': (i) => rows[i][GLOBULAR] === false,
    reason: (i) => text(columnValue(i, REASON)) !== '',
    'kesto-fail': (i) => rows[i][KESTO] === 'FAIL',
    'mirel-fail': (i) => rows[i][MIREL] === 'FAIL',
  };

  function addThresholdFilters() {
    const select = document.getElementById('filter');
    for (const t of THRESHOLDS) {
      if (t.column < 0) continue;
      for (const pass of [true, false]) {
        const value = `${t.name}-${pass ? 'passes' : 'fails'}`;
        FILTERS[value] = (i) => {
          const v = valueOf(i, t.column);
          return v !== null && passes(t, v) === pass;
        };
        const option = document.createElement('option');
        option.value = value;
        option.textContent = `${t.name} ${sideText(t, pass)} ${t.value}`;
        select.appendChild(option);
      }
    }
  }

  // A search finds a row by any of its text columns.
  function matches(i, needle) {
    for (let c = 0; c < COLUMNS.length; ++c)
      if (searched(c) && text(columnValue(i, c)).toLowerCase().includes(needle)) return true;
    return false;
  }

  let table = null;

  function download() {
    const names = COLUMNS.map((column) => column.name);
    voralShared.downloadTsv(voralShared.tsvParts(names, table.shownInOrder(), columnValue), 'voral-measures.tsv');
  }

  // ---------------------------------------------------------------- domain map

  // pLDDT's bands as AlphaFold's pages colour them, TED's bar (the page's) the edge of
  // confident.
  const BAR = THRESHOLDS.find((t) => t.name === 'avg_plddt').value;
  const PLDDT_BANDS = [
    { from: 90, colour: '#0053d6', name: 'very high (\u2265 90)' },
    { from: BAR, colour: '#65cbf3', name: `confident (${BAR} to 90)` },
    { from: 50, colour: '#ffdb13', name: `low (50 to ${BAR})` },
    { from: -Infinity, colour: '#ff7d45', name: 'very low (< 50)' },
  ];
  const NO_PLDDT = '#bdbdbd';
  const plddtColour = (p) => (p === null ? NO_PLDDT : PLDDT_BANDS.find((b) => p >= b.from).colour);

  function legendItem(colour, name, role) {
    const item = document.createElement('span');
    item.dataset.role = role;
    const swatch = document.createElement('span');
    swatch.className = 'swatch';
    swatch.style.background = colour;
    item.append(swatch, name);
    return item;
  }

  // The chain's residues as a strip of cells shaded by pLDDT, a lane a domain of the
  // chain under it (the chosen one's label in bold), a ruler of residue numbers above.
  function drawMap(i) {
    const mapBox = document.getElementById('map');
    const note = document.getElementById('map-note');
    const hover = document.getElementById('map-hover');
    mapBox.textContent = '';
    hover.textContent = '\u00a0';
    const chain = chains[rowChain[i]];
    document.getElementById('map-title').textContent = `Domain map: ${text(columnValue(i, columnNamed('chain')))}`;
    if (!chain || chain.plddt.length === 0) {
      const why = text(columnValue(i, REASON));
      note.textContent = 'No map: this domain\'s structure was not read' + (why ? ` (${why}).` : '.');
      return;
    }
    const n = unpack(chain.runs);
    const N = Math.max(1, n.length);
    const lanes = chainRows[rowChain[i]];
    const ids = lanes.map((k) => text(columnValue(k, DOMAIN)));
    const fontPx = 11, laneH = 26, barH = 16, axisY = 22, stripY = 32, stripH = 18;
    const width = Math.max(640, Math.min(1400, mapBox.clientWidth || 900));
    // Room for the labels, the chosen one in bold.
    const left = Math.min(width * 0.4, 12 + 1.1 * Math.max(textWidth('pLDDT', fontPx), ...ids.map((id) => textWidth(id, fontPx))));
    const plotW = width - left - 20;
    const x = (p) => left + (p / N) * plotW;
    const lanesY = stripY + stripH + 12;
    const lanesEnd = lanesY + lanes.length * laneH;
    const height = lanesEnd + 34;
    const svg = svgElement('svg', { width, height, viewBox: `0 0 ${width} ${height}`, role: 'img',
      'aria-label': `domains of ${text(chain.file)}`, 'data-role': 'map', 'data-positions': n.length });

    const step = roundStep((60 / plotW) * N);
    for (let p = 0, lastTick = -Infinity; p < n.length; ++p) {
      if (n.chain[p] === null || n.code[p] !== '' || n.number[p] % step !== 0 || x(p + 0.5) - lastTick < 40) continue;
      lastTick = x(p + 0.5);
      svgElement('line', { x1: lastTick, y1: axisY, x2: lastTick, y2: axisY + 5, stroke: '#555' }, svg);
      svgText(String(n.number[p]), { x: lastTick, y: axisY - 4, 'text-anchor': 'middle', fill: '#555', 'data-role': 'tick' },
        svg);
    }

    svgText('pLDDT', { x: left - 6, y: stripY + 13, 'text-anchor': 'end' }, svg);
    for (let p = 0; p < n.length; ++p) {
      const plddt = p < chain.plddt.length ? chain.plddt[p] : null;
      const cell = svgElement('rect', { x: x(p), y: stripY, width: Math.max(0.5, x(p + 1) - x(p)), height: stripH,
        fill: plddtColour(plddt), 'data-role': 'residue', 'data-position': p,
        'data-plddt': plddt === null ? '' : plddt }, svg);
      cell.setAttribute('shape-rendering', 'crispEdges');
    }

    const unplaced = [];
    lanes.forEach((k, d) => {
      const y = lanesY + d * laneH;
      const label = svgText(ids[d], { x: left - 6, y: y + 13, 'text-anchor': 'end', 'data-role': 'lane-label',
        'data-domain': ids[d] }, svg);
      if (k === i) label.setAttribute('class', 'picked');
      const colour = PALETTE[d % PALETTE.length];
      rows[k][SEGMENTS].forEach((s, q) => {
        if (s.length === 1) {
          unplaced.push(`${ids[d]} ${text(s[0])}`);
          return;
        }
        const rect = svgElement('rect', { x: x(s[0]), y: y + 2, width: Math.max(1, x(s[1] + 1) - x(s[0])), height: barH,
          fill: colour, stroke: k === i ? '#000' : '#444', 'stroke-width': k === i ? 2 : 0.6, 'data-role': 'segment',
          'data-domain': ids[d], 'data-segment': q, 'data-start': s[0], 'data-end': s[1] }, svg);
        svgElement('title', {}, rect).textContent =
          `${ids[d]}: ${positionLabel(n, s[0])} to ${positionLabel(n, s[1])}`;
      });
    });
    if (unplaced.length)
      svgText(`not in the chain: ${unplaced.join('; ')}`, { x: left, y: lanesEnd + 18, fill: '#6b2a8f',
        'data-role': 'unplaced', 'data-count': unplaced.length }, svg);

    // Hovering over the strip or the lanes names the residue and its pLDDT.
    const overlay = svgElement('rect', { x: left, y: stripY, width: plotW, height: lanesEnd - stripY,
      fill: 'transparent', 'data-role': 'hover-area' }, svg);
    overlay.addEventListener('mousemove', (event) => {
      const box = svg.getBoundingClientRect();
      const p = Math.min(n.length - 1, Math.max(0, Math.floor((((event.clientX - box.left) * (width / box.width) - left) / plotW) * N)));
      const plddt = chain.plddt[p];
      hover.textContent = `${positionLabel(n, p)}, pLDDT ${plddt === null ? 'none (no CA atom)' : plddt}`;
      hover.dataset.position = p;
    });

    mapBox.appendChild(svg);
    const legend = document.createElement('div');
    legend.className = 'legend';
    for (const b of PLDDT_BANDS) legend.appendChild(legendItem(b.colour, `pLDDT ${b.name}`, 'plddt-band'));
    legend.appendChild(legendItem(NO_PLDDT, 'no CA atom', 'plddt-band'));
    mapBox.appendChild(legend);
    note.textContent = `${lanes.length} domain${lanes.length === 1 ? '' : 's'} on ${n.length} residues of ${text(chain.file)}` +
      (unplaced.length ? `; ${unplaced.length} segment${unplaced.length === 1 ? '' : 's'} not in the chain.` : '.');
  }

  // ---------------------------------------------------------------- start

  voralShared.run(() => {
    load();
    voralShared.drawHeading();
    drawSummary();
    addThresholdFilters();
    table = voralShared.rowTable({
      count: rows.length,
      columns: COLUMNS,
      value: columnValue,
      shown: (i, c) => text(columnValue(i, c)),
      numeric,
      widthOf,
      filters: FILTERS,
      matches,
      onPick: drawMap,
    });
    table.start();
  });
  document.getElementById('download').addEventListener('click', download);
})();
