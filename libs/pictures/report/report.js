// The report's script: reads the rows and numberings the writer put in the page
// (libs/pictures/report_data.h says their form) and draws everything from them. Nothing
// is fetched; the page works opened from disk.
(function () {
  'use strict';

  const { pageData, text, svgElement, svgText, textWidth, roundStep, barChart, unpack, positionLabel } = voralShared;

  const VERDICTS = ['-', 'PASS', 'FAIL', 'ERROR', 'NONE'];
  const PASS = 1, FAIL = 2, ERROR = 3, NONE = 4;
  // The colours of domains every picture of a row uses (Okabe and Ito's colour-blind-safe
  // palette), from the page; the map adds the palette's black, as lanes and numbers tell
  // domains apart too, and numbers a black segment in white.
  const BLACK = '#000000';
  const PALETTE = pageData('voral-palette').concat([BLACK]);
  const THRESHOLD = 1.6;
  // The columns of `voral screen --format tsv`, from the page (the library's table of a
  // row's fields, libs/batch/row_text.cpp): a name and how it is written.
  const COLUMNS = pageData('voral-columns')
    .map(([name, kind]) => ({ name, kind }));
  const RATIO_COLUMN = COLUMNS.findIndex((column) => column.name === 'ratio');
  const numeric = (c) => COLUMNS[c].kind === 'count' || COLUMNS[c].kind === 'ratio';
  // The table's width of a column, by name; a column it does not name takes its kind's.
  const WIDTHS = { input: 'minmax(9rem, 2fr)', code: '4.5rem', kesto: '4.5rem', mirel: '4.5rem',
    reason: 'minmax(12rem, 4fr)', insertion: '7rem', insertion_size: '7.5rem', host: '7rem', host_size: '6rem',
    ratio: '6.5rem', segments: '5.5rem', domains: '5.5rem' };
  const widthOf = (c) => WIDTHS[COLUMNS[c].name] || (numeric(c) ? '5.5rem' : '7rem');

  let rows = [];
  const numberings = pageData('voral-numberings');

  // A row holds its columns first (as the writer's table of a row's fields writes them),
  // then the fields the map and plots read, whose names and order the page's data gives:
  // their positions, and the arrays by name.
  const FIELDS = JSON.parse(document.getElementById('voral-fields').textContent);
  const positionsOf = (fields) => Object.fromEntries(fields.map((name, k) => [name, k]));
  const columnNamed = (name) => COLUMNS.findIndex((column) => column.name === name);
  const INPUT = columnNamed('input'), CODE = columnNamed('code'), KESTO = columnNamed('kesto');
  const MIREL = columnNamed('mirel'), REASON = columnNamed('reason'), DOMAINS = columnNamed('domains');
  const { map: MAP, candidate: CANDIDATE, segments: SEGMENTS, shown: SHOWN, numbering: NUMBERING } =
    Object.fromEntries(FIELDS.row.map((name, k) => [name, COLUMNS.length + k]));
  const SEGMENT_FIELDS = FIELDS.segment;
  const MAP_AT = positionsOf(FIELDS.map);
  const RUN_AT = positionsOf(FIELDS.run);
  const named = (array, fields) => Object.fromEntries(fields.map((name, k) => [name, array[k]]));
  const textColumn = (c) => COLUMNS[c].kind === 'text' || COLUMNS[c].kind === 'text_or_null';

  // A row as written holds a run of columns without a value as minus its length: each
  // such column becomes ''.
  function expandRow(r) {
    for (let c = 0; c < COLUMNS.length; ++c) {
      if (typeof r[c] === 'number' && r[c] < 0) r.splice(c, 1, ...new Array(-r[c]).fill(''));
    }
  }

  // A row's FAIL columns by name, as the TSV writes them; null when it has none.
  function failed(r) {
    const value = (name) => columnValue(r, columnNamed(name));
    if (['insertion', 'host', 'ratio'].every((name) => text(value(name)) === '')) return null;
    return { insertion: value('insertion'), insertionSize: value('insertion_size'), host: value('host'),
      hostSize: value('host_size'), ratio: value('ratio'), shown: r[SHOWN] || '' };
  }

  // A map's segment by name; labelled when it carries its written boundaries (first, last).
  function segmentOf(s) {
    return { ...named(s, SEGMENT_FIELDS), labelled: s.length > SEGMENT_FIELDS.indexOf('first') };
  }

  // The columns of `voral screen --format tsv`, as fields of row r, as the TSV writes
  // them: a text as stored, or the length of the first column's start that it is;
  // verdicts by index; numbers as the command prints them ('' when empty).
  function columnValue(r, c) {
    const v = r[c];
    if (COLUMNS[c].kind === 'verdict') return VERDICTS[v];
    if (typeof v === 'number') return textColumn(c) ? r[0].slice(0, v) : String(v);
    if (typeof v === 'boolean') return v ? 'true' : 'false';
    return v;
  }

  // A column as the table shows it: the ratio as the reasons write it, the rest as the TSV.
  function shownValue(r, c) {
    if (c === RATIO_COLUMN && r[SHOWN]) return r[SHOWN];
    return text(columnValue(r, c));
  }

  // Whether a row's code is its input whole (a table's chain: the id is both).
  function codeIsInput(r) {
    return JSON.stringify(columnValue(r, CODE)) === JSON.stringify(r[INPUT]);
  }

  // ---------------------------------------------------------------- TSV download

  function download() {
    const names = COLUMNS.map((column) => column.name);
    voralShared.downloadTsv(voralShared.tsvParts(names, table.shownInOrder(), (i, c) => columnValue(rows[i], c)),
      'voral-rows.tsv');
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

  // ---------------------------------------------------------------- table

  const FILTERS = {
    all: () => true,
    fail: (r) => r[KESTO] === FAIL || r[MIREL] === FAIL,
    'kesto-fail': (r) => r[KESTO] === FAIL,
    'mirel-fail': (r) => r[MIREL] === FAIL,
    pass: (r) => (r[KESTO] === PASS || r[MIREL] === PASS) && r[KESTO] <= PASS && r[MIREL] <= PASS,
    error: (r) => r[KESTO] === ERROR || r[MIREL] === ERROR,
    none: (r) => r[MIREL] === NONE,
  };

  // A search finds a row by its input, code, reason, insertion or host.
  function matches(r, needle) {
    return COLUMNS.some((_, c) => textColumn(c) && text(columnValue(r, c)).toLowerCase().includes(needle));
  }

  let table = null;

  function makeTable() {
    table = voralShared.rowTable({
      count: rows.length,
      columns: COLUMNS,
      value: (i, c) => columnValue(rows[i], c),
      shown: (i, c) => shownValue(rows[i], c),
      numeric,
      widthOf,
      filters: Object.fromEntries(Object.entries(FILTERS).map(([name, keep]) => [name, (i) => keep(rows[i])])),
      matches: (i, needle) => matches(rows[i], needle),
      decorate: (div, i) => {
        div.dataset.kesto = VERDICTS[rows[i][KESTO]];
        div.dataset.mirel = VERDICTS[rows[i][MIREL]];
      },
      onPick: drawMap,
    });
    // code only where it says more than input.
    table.setColumns(COLUMNS.map((_, c) => c)
      .filter((c) => COLUMNS[c].name !== 'code' || !rows.every(codeIsInput) || rows.length === 0));
  }

  // ---------------------------------------------------------------- domain map

  // Where everything of a row's map goes: its numbering n of N places, the domains' ids
  // and lane labels, and the geometry (x of a position, the rows of the chain and lanes).
  function mapLayout(r, boxWidth) {
    // Ids given as what follows the input in each (the third element says so).
    const map = JSON.parse(r[MAP]);
    const domains = map[MAP_AT.domains], segments = map[MAP_AT.segments], relative = map[MAP_AT.relative];
    // A sequential numbering comes with its row; any other is the page's list's.
    const n = unpack(Array.isArray(r[NUMBERING]) ? r[NUMBERING] : numberings[r[NUMBERING]], RUN_AT);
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

  voralShared.run(() => {
    rows = pageData('voral-rows');
    for (const r of rows) expandRow(r);
    voralShared.drawHeading();
    drawSummary();
    makeTable();
    table.start();
  });
  document.getElementById('download').addEventListener('click', download);
})();
