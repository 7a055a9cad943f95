// The report's script: reads the rows and numberings the writer put in the page
// (libs/pictures/report_data.h says their form) and draws everything from them. Nothing
// is fetched; the page works opened from disk.
(function () {
  'use strict';

  const VERDICTS = ['-', 'PASS', 'FAIL', 'ERROR', 'NONE'];
  const PASS = 1, FAIL = 2, ERROR = 3, NONE = 4;
  // The colours of domains every picture of a row uses (Okabe and Ito's colour-blind-safe
  // palette), from the page; the map adds the palette's black, as lanes and numbers tell
  // domains apart too, and numbers a black segment in white.
  const BLACK = '#000000';
  const PALETTE = JSON.parse(document.getElementById('voral-palette').textContent).concat([BLACK]);
  const ROW_HEIGHT = 22;
  const THRESHOLD = 1.6;
  const SVG = 'http://www.w3.org/2000/svg';
  // The columns of `voral screen --format tsv`, from the page (the library's table of a
  // row's fields, libs/batch/row_text.cpp): a name and how it is written.
  const COLUMNS = JSON.parse(document.getElementById('voral-columns').textContent)
    .map(([name, kind]) => ({ name, kind }));
  const RATIO_COLUMN = COLUMNS.findIndex((column) => column.name === 'ratio');
  const numeric = (c) => COLUMNS[c].kind === 'count' || COLUMNS[c].kind === 'ratio';
  // The table's width of a column, by name; a column it does not name takes its kind's.
  const WIDTHS = { input: 'minmax(9rem, 2fr)', code: '4.5rem', kesto: '4.5rem', mirel: '4.5rem',
    reason: 'minmax(12rem, 4fr)', insertion: '7rem', insertion_size: '7.5rem', host: '7rem', host_size: '6rem',
    ratio: '6.5rem', segments: '5.5rem', domains: '5.5rem' };
  const widthOf = (c) => WIDTHS[COLUMNS[c].name] || (numeric(c) ? '5.5rem' : '7rem');

  let rows = [];
  const numberings = JSON.parse(document.getElementById('voral-numberings').textContent);

  // The rows are JSON in a data element of the page, every '<' in them escaped, so that
  // no text of a row can end the element.
  function loadRows() {
    return JSON.parse(document.getElementById('voral-rows').textContent);
  }

  // Text fields are strings, or [bytes as U+0000..U+00FF] when not valid UTF-8.
  const decoder = new TextDecoder('utf-8');
  function text(field) {
    if (typeof field === 'string') return field;
    const bytes = new Uint8Array(field[0].length);
    for (let i = 0; i < bytes.length; ++i) bytes[i] = field[0].charCodeAt(i);
    return decoder.decode(bytes);
  }

  // The names of the fields of the page's compact arrays, in their order, from the page's
  // data: their positions, and the arrays by name.
  const FIELDS = JSON.parse(document.getElementById('voral-fields').textContent);
  const positionsOf = (fields) => Object.fromEntries(fields.map((name, k) => [name, k]));
  const {
    input: INPUT, code: CODE, kesto: KESTO, mirel: MIREL, reason: REASON, map: MAP, candidate: CANDIDATE,
    domains: DOMAINS, segments: SEGMENTS, failed: FAILED, numbering: NUMBERING,
  } = positionsOf(FIELDS.row);
  const FAIL_FIELDS = FIELDS.failed;
  const SEGMENT_FIELDS = FIELDS.segment;
  const FAIL_AT = positionsOf(FAIL_FIELDS);
  const MAP_AT = positionsOf(FIELDS.map);
  const RUN_AT = positionsOf(FIELDS.run);
  const named = (array, fields) => Object.fromEntries(fields.map((name, k) => [name, array[k]]));

  // A row's FAIL columns by name; null when it has none.
  function failed(r) {
    return r[FAILED] ? named(r[FAILED], FAIL_FIELDS) : null;
  }

  // A map's segment by name; labelled when it carries its written boundaries (first, last).
  function segmentOf(s) {
    return { ...named(s, SEGMENT_FIELDS), labelled: s.length > SEGMENT_FIELDS.indexOf('first') };
  }

  // A row's code: a text, or the length of the input's start that it is.
  function code(r) {
    return typeof r[CODE] === 'number' ? r[INPUT].slice(0, r[CODE]) : r[CODE];
  }

  // The columns of `voral screen --format tsv`, as fields of row r: text fields as
  // stored, numbers as the command prints them ('' when empty).
  function columnValue(r, c) {
    const f = r[FAILED];
    switch (COLUMNS[c].name) {
      case 'input': return r[INPUT];
      case 'code': return code(r);
      case 'kesto': return VERDICTS[r[KESTO]];
      case 'mirel': return VERDICTS[r[MIREL]];
      case 'reason': return r[REASON];
      case 'insertion': return f ? f[FAIL_AT.insertion] : '';
      case 'insertion_size': return f && f[FAIL_AT.insertionSize] !== null ? String(f[FAIL_AT.insertionSize]) : '';
      case 'host': return f ? f[FAIL_AT.host] : '';
      case 'host_size': return f && f[FAIL_AT.hostSize] !== null ? String(f[FAIL_AT.hostSize]) : '';
      case 'ratio': return f ? f[FAIL_AT.ratio] : '';
      case 'segments': return f && f[FAIL_AT.segments] !== null ? String(f[FAIL_AT.segments]) : '';
      case 'domains': return r[DOMAINS] === null ? '' : String(r[DOMAINS]);
    }
    return '';
  }

  // A column as the table shows it: the ratio as the reasons write it, the rest as the TSV.
  function shownValue(r, c) {
    if (c === RATIO_COLUMN && r[FAILED] && r[FAILED][FAIL_AT.shown]) return r[FAILED][FAIL_AT.shown];
    return text(columnValue(r, c));
  }

  // Whether a row's code is its input whole (a table's chain: the id is both).
  function codeIsInput(r) {
    return typeof r[CODE] === 'number' ? typeof r[INPUT] === 'string' && r[CODE] === r[INPUT].length
      : JSON.stringify(r[CODE]) === JSON.stringify(r[INPUT]);
  }

  // ---------------------------------------------------------------- TSV download

  // The command's escapes (libs/batch/row_text.cpp, append_tsv).
  function tsvEscape(s) {
    return s.replace(/[\t\n\r\\\0]/g, (c) =>
      c === '\t' ? '\\t' : c === '\n' ? '\\n' : c === '\r' ? '\\r' : c === '\\' ? '\\\\' : '\\0');
  }

  function latin1Bytes(s) {
    const bytes = new Uint8Array(s.length);
    for (let i = 0; i < s.length; ++i) bytes[i] = s.charCodeAt(i);
    return bytes;
  }

  // The parts of a Blob equal to the command's TSV of the given rows: strings (written
  // as UTF-8) and, for fields that were not UTF-8, their very bytes.
  function tsvParts(indexes) {
    const parts = [];
    let line = COLUMNS.map((column) => column.name).join('\t') + '\n';
    for (const i of indexes) {
      const r = rows[i];
      for (let c = 0; c < COLUMNS.length; ++c) {
        const v = columnValue(r, c);
        if (typeof v === 'string') {
          line += tsvEscape(v);
        } else {
          parts.push(line);
          parts.push(latin1Bytes(tsvEscape(v[0])));
          line = '';
        }
        line += c + 1 < COLUMNS.length ? '\t' : '\n';
      }
      if (line.length > 65536) {
        parts.push(line);
        line = '';
      }
    }
    parts.push(line);
    return parts;
  }

  function download() {
    const shownInOrder = Array.from(shown).sort((a, b) => a - b);
    const blob = new Blob(tsvParts(shownInOrder), { type: 'text/tab-separated-values' });
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = 'voral-rows.tsv';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 60000);
  }

  // ---------------------------------------------------------------- SVG helpers

  function svgElement(tag, attrs, parent) {
    const e = document.createElementNS(SVG, tag);
    for (const k in attrs) e.setAttribute(k, attrs[k]);
    if (parent) parent.appendChild(e);
    return e;
  }

  function svgText(content, attrs, parent) {
    const e = svgElement('text', attrs, parent);
    e.textContent = content;
    return e;
  }

  // The width of a text in the page's font at size px, for margins that fit their labels.
  const measure = document.createElement('canvas').getContext('2d');
  function textWidth(s, px) {
    measure.font = `${px}px ${getComputedStyle(document.body).fontFamily}`;
    return measure.measureText(s).width;
  }

  // The smallest of 1, 2, 5 times a power of ten that is at least least.
  function roundStep(least) {
    const power = 10 ** Math.floor(Math.log10(Math.max(1, least)));
    for (const m of [1, 2, 5, 10]) if (m * power >= least) return m * power;
    return 10 * power;
  }

  // A count as an axis writes it: 950, 12k, 1.05M.
  function countText(n) {
    if (n >= 1e6) return `${Number((n / 1e6).toFixed(2))}M`;
    if (n >= 1e4) return `${Number((n / 1e3).toFixed(1))}k`;
    return String(n);
  }

  // A bar chart: bars [{label, values: [n...]}], one colour per series; a y axis of round
  // counts, labelled options.yTitle, with room above the plot for options.after's labels.
  function barChart(container, bars, series, options) {
    const width = 380, height = 196, bottom = 34, top = 20, tickPx = 10;
    const max = Math.max(1, ...bars.flatMap((b) => b.values));
    const step = roundStep(max / 4);
    const ticks = [0];
    while (ticks[ticks.length - 1] < max) ticks.push(ticks[ticks.length - 1] + step);
    const ceiling = ticks[ticks.length - 1];
    const left = 22 + Math.max(...ticks.map((t) => textWidth(countText(t), tickPx)));
    const svg = svgElement('svg', { width, height, viewBox: `0 0 ${width} ${height}`, role: 'img',
      'aria-label': options.title, 'data-role': options.role });
    const plotW = width - left - 8, plotH = height - top - bottom;
    const slot = plotW / Math.max(1, bars.length);
    const barW = Math.max(1, (slot - 2) / series.length);
    for (const t of ticks) {
      const y = top + plotH - (t / ceiling) * plotH;
      svgElement('line', { x1: left - 3, y1: y, x2: left + plotW, y2: y, stroke: t === 0 ? '#333' : '#e2e2e2' }, svg);
      svgText(countText(t), { x: left - 5, y: y + 3.5, 'text-anchor': 'end', 'font-size': tickPx, 'data-role': 'y-tick',
        'data-value': t }, svg);
    }
    svgElement('line', { x1: left, y1: top, x2: left, y2: top + plotH, stroke: '#333' }, svg);
    svgText(options.yTitle, { x: 0, y: 0, transform: `translate(10 ${top + plotH / 2}) rotate(-90)`,
      'text-anchor': 'middle', 'font-size': 11, 'data-role': 'y-title' }, svg);
    const labelEvery = Math.ceil(bars.length / 10);
    bars.forEach((b, i) => {
      b.values.forEach((v, s) => {
        const h = (v / ceiling) * plotH;
        const rect = svgElement('rect', { x: left + i * slot + 1 + s * barW, y: top + plotH - h, width: barW,
          height: h, fill: series[s].colour, 'data-bin': b.label, 'data-count': v, 'data-series': series[s].name }, svg);
        svgElement('title', {}, rect).textContent = `${series[s].name} ${b.label}: ${v}`;
      });
      if (i % labelEvery === 0)
        svgText(b.label, { x: left + i * slot + slot / 2, y: top + plotH + 12, 'text-anchor': 'middle', 'font-size': 10 }, svg);
    });
    svgText(options.xTitle, { x: left + plotW / 2, y: height - 4, 'text-anchor': 'middle', 'font-size': 11 }, svg);
    if (options.after) options.after(svg, { left, top, plotW, plotH, slot });
    container.appendChild(svg);
    if (series.length > 1) {
      const legend = document.createElement('div');
      legend.className = 'legend';
      for (const s of series) {
        const item = document.createElement('span');
        const swatch = document.createElement('span');
        swatch.className = 'swatch';
        swatch.style.background = s.colour;
        item.append(swatch, s.name);
        legend.appendChild(item);
      }
      container.appendChild(legend);
    }
  }

  // ---------------------------------------------------------------- summary

  function drawSummary() {
    const counts = [[0, 0, 0, 0, 0], [0, 0, 0, 0, 0]];
    for (const r of rows) {
      ++counts[0][r[KESTO]];
      ++counts[1][r[MIREL]];
    }
    const table = document.getElementById('counts');
    const head = table.insertRow();
    for (const h of ['screen', 'PASS', 'FAIL', 'NONE', 'ERROR']) {
      const th = document.createElement('th');
      th.textContent = h;
      head.appendChild(th);
    }
    [['kesto', 0], ['mirel', 1]].forEach(([name, s]) => {
      if (counts[s][0] === rows.length && rows.length > 0) return;  // not run
      const tr = table.insertRow();
      tr.dataset.screen = name;
      tr.insertCell().textContent = name;
      for (const v of [PASS, FAIL, NONE, ERROR]) {
        const td = tr.insertCell();
        td.textContent = s === 0 && v === NONE ? '' : String(counts[s][v]);
        td.dataset.verdict = VERDICTS[v];
      }
    });

    const ratios = [];
    for (const r of rows) if (r[CANDIDATE] !== 0) ratios.push(r[CANDIDATE]);
    const ratioPlot = document.getElementById('ratio-plot');
    if (ratios.length === 0) {
      ratioPlot.textContent = 'No row had an insertion candidate.';
    } else {
      // Bins of 0.2 up to 6; the last holds everything above. 1.6 is a bin edge.
      const width = 0.2, last = 30;
      const bins = new Array(last + 1).fill(0);
      for (const x of ratios) ++bins[Math.min(last, Math.floor(x / width))];
      const bars = bins.map((n, i) => ({ label: i === last ? '6+' : (i * width).toFixed(1), values: [n] }));
      barChart(ratioPlot, bars, [{ name: 'rows', colour: PALETTE[4] }], {
        title: 'kesto ratio distribution', role: 'ratio-plot', xTitle: `host / insertion size (${ratios.length} rows)`,
        yTitle: 'rows',
        after: (svg, g) => {
          // The line runs up past the plot, and its label stands above the tallest bar.
          const x = g.left + (THRESHOLD / width) * g.slot;
          svgElement('line', { x1: x, y1: g.top - 6, x2: x, y2: g.top + g.plotH, stroke: PALETTE[5],
            'stroke-width': 2, 'stroke-dasharray': '4 3', 'data-role': 'threshold', 'data-value': THRESHOLD }, svg);
          svgText('1.6: FAIL above', { x: x + 4, y: g.top - 8, 'font-size': 10, fill: '#333',
            'data-role': 'threshold-label' }, svg);
        },
      });
    }

    const domainCounts = [], segmentCounts = [];
    for (const r of rows) {
      if (!r[MAP]) continue;
      const d = Math.min(20, r[DOMAINS]), s = Math.min(20, r[SEGMENTS]);
      domainCounts[d] = (domainCounts[d] || 0) + 1;
      segmentCounts[s] = (segmentCounts[s] || 0) + 1;
    }
    const top = Math.max(domainCounts.length, segmentCounts.length);
    const domainPlot = document.getElementById('domain-plot');
    if (top === 0) {
      domainPlot.textContent = 'No row reached its numbering.';
    } else {
      const bars = [];
      for (let k = 0; k < top; ++k)
        bars.push({ label: k === 20 ? '20+' : String(k), values: [domainCounts[k] || 0, segmentCounts[k] || 0] });
      barChart(domainPlot, bars, [{ name: 'domains', colour: PALETTE[4] }, { name: 'segments', colour: PALETTE[0] }],
        { title: 'domains and segments per chain', role: 'domain-plot', xTitle: 'count per chain', yTitle: 'chains' });
    }

    const screens = [counts[0][0] === rows.length ? '' : 'kesto', counts[1][0] === rows.length ? '' : 'mirel']
      .filter(Boolean).join(' and ');
    const rowCount = document.getElementById('row-count');
    rowCount.textContent = `${rows.length} row${rows.length === 1 ? '' : 's'}` + (screens ? `, screened by ${screens}` : '');
    rowCount.dataset.rows = rows.length;
  }

  // ---------------------------------------------------------------- heading

  // "input: ..., options: ..., date" (dots between), from what the command handed the writer.
  function drawHeading() {
    const [inputs, options, date] = JSON.parse(document.getElementById('voral-heading').textContent);
    const shownInputs = 5;
    const parts = [];
    if (inputs.length) {
      const named = inputs.slice(0, shownInputs).map(text).join(', ');
      parts.push(`${inputs.length === 1 ? 'input' : 'inputs'}: ${named}` +
        (inputs.length > shownInputs ? ` and ${inputs.length - shownInputs} more` : ''));
    }
    if (options.length) parts.push(`options: ${options.map(text).join(' ')}`);
    if (text(date)) parts.push(text(date));
    const heading = document.getElementById('heading');
    heading.textContent = parts.join(' \u00b7 ');
    heading.hidden = parts.length === 0;
  }

  // ---------------------------------------------------------------- table

  let shown = [];  // row indexes in the order shown
  let sortColumn = -1, sortDescending = false;
  let picked = -1;

  const viewport = document.getElementById('viewport');
  const spacer = document.getElementById('spacer');
  const pool = [];

  function sortKey(i, c) {
    const v = columnValue(rows[i], c);
    if (numeric(c)) return v === '' ? -Infinity : Number(v);
    return text(v);
  }

  function applyView() {
    const filter = document.getElementById('filter').value;
    const needle = document.getElementById('search').value.trim().toLowerCase();
    const keep = {
      all: () => true,
      fail: (r) => r[KESTO] === FAIL || r[MIREL] === FAIL,
      'kesto-fail': (r) => r[KESTO] === FAIL,
      'mirel-fail': (r) => r[MIREL] === FAIL,
      pass: (r) => (r[KESTO] === PASS || r[MIREL] === PASS) && r[KESTO] <= PASS && r[MIREL] <= PASS,
      error: (r) => r[KESTO] === ERROR || r[MIREL] === ERROR,
      none: (r) => r[MIREL] === NONE,
    }[filter];
    const matches = (r) => {
      if (!needle) return true;
      for (const t of [r[INPUT], code(r), r[REASON]]) if (text(t).toLowerCase().includes(needle)) return true;
      const f = r[FAILED];
      return Boolean(f) && (text(f[FAIL_AT.insertion]).toLowerCase().includes(needle) ||
        text(f[FAIL_AT.host]).toLowerCase().includes(needle));
    };
    shown = [];
    for (let i = 0; i < rows.length; ++i) if (keep(rows[i]) && matches(rows[i])) shown.push(i);
    if (sortColumn >= 0) {
      const keys = new Map(shown.map((i) => [i, sortKey(i, sortColumn)]));
      const sign = sortDescending ? -1 : 1;
      shown.sort((a, b) => {
        const x = keys.get(a), y = keys.get(b);
        return x < y ? -sign : x > y ? sign : a - b;
      });
    }
    delete document.getElementById('search').dataset.pending;
    const label = document.getElementById('shown');
    label.textContent = `showing ${shown.length} of ${rows.length}`;
    label.dataset.shown = shown.length;
    spacer.style.height = `${shown.length * ROW_HEIGHT}px`;
    drawVisible(true);
  }

  // The columns the table shows, indexes into COLUMNS: code only where it says more than input.
  let tableColumns = [];

  function setTableColumns() {
    tableColumns = COLUMNS.map((_, c) => c)
      .filter((c) => COLUMNS[c].name !== 'code' || !rows.every(codeIsInput) || rows.length === 0);
    document.getElementById('rows').style.setProperty('--columns', tableColumns.map(widthOf).join(' '));
  }

  function rowElement() {
    const div = document.createElement('div');
    div.className = 'grid';
    div.setAttribute('role', 'row');
    for (const c of tableColumns) {
      const span = document.createElement('span');
      if (numeric(c)) span.className = 'num';
      span.dataset.column = COLUMNS[c].name;
      div.appendChild(span);
    }
    div.addEventListener('click', () => pick(Number(div.dataset.index)));
    return div;
  }

  // Only the rows in view (and a few around) are in the document.
  function drawVisible(force) {
    const first = Math.max(0, Math.floor(viewport.scrollTop / ROW_HEIGHT) - 5);
    const count = Math.ceil(viewport.clientHeight / ROW_HEIGHT) + 10;
    const last = Math.min(shown.length, first + count);
    if (!force && drawVisible.first === first && drawVisible.last === last) return;
    drawVisible.first = first;
    drawVisible.last = last;
    while (pool.length < last - first) pool.push(spacer.appendChild(rowElement()));
    for (let k = 0; k < pool.length; ++k) {
      const div = pool[k];
      const at = first + k;
      if (at >= last) {
        div.hidden = true;
        delete div.dataset.index;  // a spare row stands for none
        continue;
      }
      const i = shown[at];
      const r = rows[i];
      div.hidden = false;
      div.dataset.index = i;
      div.dataset.kesto = VERDICTS[r[KESTO]];
      div.dataset.mirel = VERDICTS[r[MIREL]];
      div.style.top = `${at * ROW_HEIGHT}px`;
      div.classList.toggle('picked', i === picked);
      tableColumns.forEach((c, k) => {
        const v = shownValue(r, c);
        const span = div.children[k];
        span.textContent = v;
        span.title = text(columnValue(r, c));  // the ratio's every digit
        if (COLUMNS[c].kind === 'verdict') span.className = `v-${v}`;
      });
    }
  }

  function drawHead() {
    const head = document.getElementById('table-head');
    tableColumns.forEach((c) => {
      const name = COLUMNS[c].name;
      const span = document.createElement('span');
      span.textContent = name;
      span.dataset.column = name;
      span.setAttribute('role', 'columnheader');
      span.addEventListener('click', () => {
        sortDescending = sortColumn === c ? !sortDescending : false;
        sortColumn = c;
        for (const s of head.children) s.removeAttribute('aria-sort');
        span.setAttribute('aria-sort', sortDescending ? 'descending' : 'ascending');
        applyView();
      });
      head.appendChild(span);
    });
  }

  function pick(i) {
    picked = i;
    drawVisible(true);
    drawMap(i);
  }

  // ---------------------------------------------------------------- domain map

  // A numbering's runs unpacked: chain, number and insertion code of each position
  // (chain null at a break).
  function unpack(runs) {
    const chain = [], number = [], code = [];
    for (const run of runs) {
      if (run === 0) {
        chain.push(null);
        number.push(0);
        code.push('');
        continue;
      }
      const c = text(run[RUN_AT.chain]), icode = run.length > RUN_AT.insertion ? text(run[RUN_AT.insertion]) : '';
      for (let k = 0; k < run[RUN_AT.count]; ++k) {
        chain.push(c);
        number.push(run[RUN_AT.number] + k);
        code.push(icode);
      }
    }
    return { chain, number, code, length: chain.length };
  }

  function positionLabel(n, p) {
    if (p < 0 || p >= n.length) return '';
    if (n.chain[p] === null) return `position ${p}: chain break`;
    return `chain ${n.chain[p] === ' ' ? '(blank)' : n.chain[p]}, residue ${n.number[p]}${n.code[p]}, position ${p}`;
  }

  // Where everything of a row's map goes: its numbering n of N places, the domains' ids
  // and lane labels, and the geometry (x of a position, the rows of the chain and lanes).
  function mapLayout(r, boxWidth) {
    // Ids given as what follows the input in each (the third element says so).
    const map = JSON.parse(r[MAP]);
    const domains = map[MAP_AT.domains], segments = map[MAP_AT.segments], relative = map[MAP_AT.relative];
    const n = unpack(numberings[r[NUMBERING]]);
    const ids = domains.map((d) => (relative ? r[INPUT] : '') + text(d));
    const N = Math.max(1, n.length);
    // A lane: the segment bar (barH high, from 3 down), the boundaries' line under it.
    const laneH = 34, barH = 18, right = 24, axisY = 24, fontPx = 11, boundaryPx = 9.5;
    const width = Math.max(640, Math.min(1400, boxWidth || 900));
    // The lanes' labels fit on the left, in at most 45% of the map; a longer one keeps its end,
    // where ids differ (AF-..._TED01, _TED02), and is whole in its title.
    const labels = ids.map((id, d) => `${d + 1}. ${id}`);
    const room = width * 0.45;
    const left = Math.min(room, 10 + Math.max(textWidth('chain', fontPx), ...labels.map((l) => textWidth(l, fontPx))));
    const fitted = labels.map((l) => {
      if (textWidth(l, fontPx) <= left - 10) return l;
      let cut = l;
      while (cut.length > 1 && textWidth('\u2026' + cut, fontPx) > left - 10) cut = cut.slice(1);
      return '\u2026' + cut;
    });
    const plotW = width - left - right;
    const chains = new Set(n.chain.filter((c) => c !== null));
    // A residue as the map writes it: its number, with its chain where there are several.
    const residueText = (p) => (chains.size > 1 ? `${n.chain[p]} ` : '') + `${n.number[p]}${n.code[p]}`;
    const x = (p) => left + (p / N) * plotW;
    const chainY = axisY + 16;
    const lanesY = chainY + 26;
    const lanesEnd = lanesY + ids.length * laneH;
    const height = lanesEnd + 64;
    return { segments: segments.map(segmentOf), n, N, ids, labels, fitted, laneH, barH, axisY, boundaryPx, width,
      height, left, plotW, chains, residueText, x, chainY, lanesY, lanesEnd };
  }

  // Ruler: ticks on round residue numbers (1, 2 or 5 times a power of ten apart, some
  // 60 pixels at least), each at the middle of its residue.
  function drawRuler(svg, m) {
    const { n, x, axisY } = m;
    const step = roundStep((60 / m.plotW) * m.N);
    let lastTick = -Infinity;
    for (let p = 0; p < n.length; ++p) {
      if (n.chain[p] === null || n.code[p] !== '' || n.number[p] % step !== 0) continue;
      const at = x(p + 0.5);
      if (at - lastTick < 40) continue;  // numbers that restart or jump, as chains do
      lastTick = at;
      svgElement('line', { x1: at, y1: axisY, x2: at, y2: axisY + 5, stroke: '#555' }, svg);
      svgText(m.residueText(p), { x: at, y: axisY - 4, 'text-anchor': 'middle', fill: '#555', 'data-role': 'tick',
        'data-residue': n.number[p] }, svg);
    }
  }

  // The chain's bar, each chain named where it begins (where there are several), and the
  // numbering's breaks across the lanes.
  function drawChain(svg, m) {
    const { n, x, left, chainY } = m;
    svgText('chain', { x: left - 6, y: chainY + 10, 'text-anchor': 'end' }, svg);
    svgElement('rect', { x: left, y: chainY, width: m.plotW, height: 12, fill: '#e4e4e4', stroke: '#888',
      'data-role': 'chain', 'data-positions': n.length }, svg);
    for (let p = 0, lastChain = null; p < n.length && m.chains.size > 1; ++p) {
      if (n.chain[p] === null || n.chain[p] === lastChain) continue;
      lastChain = n.chain[p];
      svgText(n.chain[p], { x: x(p) + 2, y: chainY + 10, 'font-size': 10, fill: '#333', 'data-role': 'chain-name' }, svg);
    }
    for (let p = 0; p < n.length; ++p) {
      if (n.chain[p] !== null) continue;
      svgElement('line', { x1: x(p + 0.5), y1: chainY - 4, x2: x(p + 0.5), y2: m.lanesEnd,
        stroke: '#000', 'stroke-dasharray': '2 2', 'data-role': 'break', 'data-position': p }, svg);
    }
  }

  // The legend's entry of domain d.
  function legendItem(id, d, colour) {
    const item = document.createElement('span');
    item.dataset.role = 'legend-item';
    item.dataset.domain = id;
    const swatch = document.createElement('span');
    swatch.className = 'swatch';
    swatch.style.background = colour;
    item.append(swatch, `${d + 1}. ${id}`);
    return item;
  }

  // One segment s, the number-th of domain d, in its lane at y: its bar, its boundaries
  // under it (none over another: taken holds the spans written in the lane), its number.
  function drawSegment(svg, m, lane, s, k, number) {
    const { n, x } = m;
    const { d, id, y, colour, taken, numbered } = lane;
    const boundary = (content, at, anchor, g) => {
      const w = textWidth(content, m.boundaryPx);
      const from = anchor === 'start' ? at : at - w;
      if (from < m.left - 4 || from + w > m.width - 2 || taken.some(([a, b]) => from < b + 3 && a < from + w + 3)) return;
      taken.push([from, from + w]);
      svgText(content, { x: at, y: y + m.laneH - 3, 'text-anchor': anchor, 'font-size': m.boundaryPx, fill: '#333',
        'data-role': 'boundary' }, g);
    };
    const g = svgElement('g', {}, svg);
    const lo = Math.min(s.start, s.end), hi = Math.max(s.start, s.end);
    const rect = svgElement('rect', { x: x(lo), y: y + 3, width: Math.max(1, x(hi + 1) - x(lo)), height: m.barH,
      fill: colour, stroke: '#222', 'stroke-width': 0.6, 'data-role': 'segment', 'data-domain': id,
      'data-segment': k, 'data-start': s.start, 'data-end': s.end }, g);
    const first = s.labelled ? text(s.first) : `${n.chain[s.start]} ${n.number[s.start]}${n.code[s.start]}`;
    const last = s.labelled ? text(s.last) : `${n.chain[s.end]} ${n.number[s.end]}${n.code[s.end]}`;
    svgElement('title', {}, rect).textContent = `${id}: ${first} to ${last} (positions ${s.start} to ${s.end})`;
    // As written where the file's labels are not the numbering's (a CHAIN segment).
    const written = (label, p) => (s.labelled ? (m.chains.size > 1 ? label : label.replace(/^\S+ /, '')) : m.residueText(p));
    boundary(written(first, s.start), x(lo), 'start', g);
    if (hi > lo) boundary(written(last, s.end), x(hi + 1), 'end', g);
    // Domains also carry their number, so colour is never the only way to tell them apart.
    const w = x(hi + 1) - x(lo);
    if (numbered) {
      svgText(String(number), { x: x(lo) + w / 2, y: y + 16, 'text-anchor': 'middle', 'font-weight': 700,
        fill: colour === BLACK ? '#fff' : '#000', 'data-role': 'segment-number', 'data-number': number }, g);
    } else if (w > 14) {
      svgText(String(d + 1), { x: x(lo) + w / 2, y: y + 16, 'text-anchor': 'middle',
        fill: colour === BLACK ? '#fff' : '#000' }, g);
    }
  }

  // A lane a domain, with its label, its segments and its legend entry; the segments not
  // in the numbering are given back, to be named under the lanes. Segments are numbered
  // in the lane of mirel's lone domain when it fails.
  function drawLanes(svg, m, legend, mirelFail) {
    const unmatched = [];
    m.ids.forEach((id, d) => {
      const lane = { d, id, y: m.lanesY + d * m.laneH, colour: PALETTE[d % PALETTE.length], taken: [],
        numbered: mirelFail && d === 0 };
      const label = svgText(m.fitted[d], { x: m.left - 6, y: lane.y + 14, 'text-anchor': 'end', 'data-role': 'lane-label' },
        svg);
      svgElement('title', {}, label).textContent = m.labels[d];
      legend.appendChild(legendItem(id, d, lane.colour));
      let number = 0;
      m.segments.forEach((s, k) => {
        if (s.domain !== d) return;
        ++number;
        if (s.start < 0) unmatched.push({ id, first: text(s.first), last: text(s.last) });
        else drawSegment(svg, m, lane, s, k, number);
      });
    });
    return unmatched;
  }

  // kesto's FAIL drawn: the insertion outlined, the host's extent under the lanes, the
  // host's gap that holds the insertion, and the ratio; or, when either has no segment in
  // the numbering, the note that says it.
  function drawKestoFail(svg, m, f, notes) {
    const { x, lanesY, laneH, barH } = m;
    const insertion = text(f.insertion), host = text(f.host);
    const di = m.ids.indexOf(insertion), dh = m.ids.indexOf(host);
    const spans = (d) => m.segments.filter((s) => s.domain === d && s.start >= 0)
      .map((s) => [Math.min(s.start, s.end), Math.max(s.start, s.end)]).sort((a, b) => a[0] - b[0]);
    const ins = spans(di), hostSpans = spans(dh);
    const bottom = m.lanesEnd;
    if (!ins.length || !hostSpans.length) {
      notes.push(`kesto FAIL: insertion ${insertion} (${f.insertionSize}) in host ${host} (${f.hostSize}), ratio ${f.shown}`);
      return;
    }
    const start = ins[0][0], end = ins[ins.length - 1][1];
    svgElement('rect', { x: x(start) - 1, y: lanesY + di * laneH + 1, width: x(end + 1) - x(start) + 2, height: barH + 4,
      fill: 'none', stroke: '#000', 'stroke-width': 2.5, 'data-role': 'insertion', 'data-domain': insertion,
      'data-size': f.insertionSize, 'data-start': start, 'data-end': end }, svg);
    let before = -1, after = m.n.length;
    for (const [lo, hi] of hostSpans) {
      if (hi < start) before = Math.max(before, hi);
      if (lo > start) after = Math.min(after, lo);
    }
    const hostLo = hostSpans[0][0], hostHi = Math.max(...hostSpans.map((s) => s[1]));
    svgElement('path', { d: `M${x(hostLo)},${bottom + 6} v6 H${x(hostHi + 1)} v-6`, fill: 'none', stroke: '#000',
      'stroke-width': 1.5, 'data-role': 'host', 'data-domain': host, 'data-size': f.hostSize }, svg);
    svgElement('rect', { x: x(before + 1), y: lanesY + dh * laneH + 3, width: Math.max(1, x(after) - x(before + 1)),
      height: barH, fill: 'none', stroke: '#000', 'stroke-dasharray': '3 2', 'data-role': 'gap',
      'data-domain': host, 'data-start': before + 1, 'data-end': after - 1 }, svg);
    svgText(`insertion ${insertion}: ${f.insertionSize} positions in a gap of host ${host}: ${f.hostSize} positions; ratio ${f.shown} > ${THRESHOLD}`,
      { x: m.left, y: bottom + 28, 'data-role': 'ratio', 'data-ratio': f.ratio }, svg);
  }

  // The segments not in the numbering, named under the lanes.
  function drawUnmatched(svg, m, unmatched) {
    if (!unmatched.length) return;
    svgText('not in the numbering: ' + unmatched.map((u) => `${u.id} ${u.first} to ${u.last}`).join('; '),
      { x: m.left, y: m.lanesEnd + 46, fill: '#6b2a8f', 'data-role': 'unmatched', 'data-count': unmatched.length }, svg);
  }

  // Hovering anywhere over the chain or the lanes names the residue under the pointer.
  function addHover(svg, m, hover) {
    const { n, x, left, plotW, chainY, width } = m;
    const overlay = svgElement('rect', { x: left, y: chainY, width: plotW, height: m.lanesEnd - chainY,
      fill: 'transparent', 'data-role': 'hover-area' }, svg);
    const cursor = svgElement('line', { x1: 0, x2: 0, y1: chainY, y2: m.lanesEnd, stroke: '#000',
      visibility: 'hidden', 'pointer-events': 'none' }, svg);
    overlay.addEventListener('mousemove', (event) => {
      const box = svg.getBoundingClientRect();
      const sx = (event.clientX - box.left) * (width / box.width);
      const p = Math.min(n.length - 1, Math.max(0, Math.floor(((sx - left) / plotW) * m.N)));
      hover.textContent = positionLabel(n, p);
      hover.dataset.position = p;
      cursor.setAttribute('x1', x(p + 0.5));
      cursor.setAttribute('x2', x(p + 0.5));
      cursor.setAttribute('visibility', 'visible');
    });
    overlay.addEventListener('mouseleave', () => cursor.setAttribute('visibility', 'hidden'));
  }

  function drawMap(i) {
    const r = rows[i];
    const mapBox = document.getElementById('map');
    const note = document.getElementById('map-note');
    const hover = document.getElementById('map-hover');
    mapBox.textContent = '';
    hover.textContent = '\u00a0';
    document.getElementById('map-title').textContent = `Domain map: ${text(r[INPUT])}`;
    if (!r[MAP]) {
      note.textContent = 'No map: this row did not reach its numbering' + (r[REASON] ? ` (${text(r[REASON])}).` : '.');
      return;
    }
    const m = mapLayout(r, mapBox.clientWidth);
    const { width, height } = m;
    const svg = svgElement('svg', { width, height, viewBox: `0 0 ${width} ${height}`, role: 'img',
      'aria-label': `domains of ${text(r[INPUT])}`, 'data-role': 'map', 'data-positions': m.n.length });
    drawRuler(svg, m);
    drawChain(svg, m);

    const f = failed(r);
    const mirelFail = r[MIREL] === FAIL;
    const legend = document.createElement('div');
    legend.className = 'legend';
    const unmatched = drawLanes(svg, m, legend, mirelFail);
    const notes = [];
    if (r[KESTO] === FAIL && f) drawKestoFail(svg, m, f, notes);
    if (mirelFail) notes.push(`mirel FAIL: the lone domain has ${f && f.segments !== null ? f.segments : 'several'} segments, numbered in the order written`);
    drawUnmatched(svg, m, unmatched);
    addHover(svg, m, hover);

    mapBox.appendChild(svg);
    mapBox.appendChild(legend);
    const segments = m.segments.length;
    note.textContent = [`${m.ids.length} domain${m.ids.length === 1 ? '' : 's'}, ${segments} segment${segments === 1 ? '' : 's'} on ${m.n.length} positions`]
      .concat(notes).join('. ') + '.';
  }

  // ---------------------------------------------------------------- start

  function start() {
    rows = loadRows();
    drawHeading();
    drawSummary();
    setTableColumns();
    drawHead();
    applyView();
    document.body.dataset.ready = 'true';
    performance.mark('voral-first-screen');
  }

  let searchTimer = 0;
  document.getElementById('filter').addEventListener('change', applyView);
  document.getElementById('search').addEventListener('input', (event) => {
    event.target.dataset.pending = 'true';  // until the view follows it
    clearTimeout(searchTimer);
    searchTimer = setTimeout(applyView, 150);
  });
  document.getElementById('download').addEventListener('click', download);
  viewport.addEventListener('scroll', () => drawVisible(false));
  window.addEventListener('resize', () => drawVisible(true));
  viewport.addEventListener('keydown', (event) => {
    if (event.key !== 'ArrowDown' && event.key !== 'ArrowUp') return;
    event.preventDefault();
    const at = Math.max(0, Math.min(shown.length - 1, shown.indexOf(picked) + (event.key === 'ArrowDown' ? 1 : -1)));
    if (shown.length) pick(shown[at]);
  });
  try {
    start();
  } catch (error) {
    document.getElementById('row-count').textContent = `This report could not be read: ${error}`;
    throw error;
  }
})();
