// What the pages of voral's reports share (the screen's and the measures'): reading the
// data the writers put in the page (libs/pictures/report_data.h), the TSV download, SVG
// and bar charts, the heading, and the table of rows that draws only what is in view,
// sorted, filtered and searched. Each page's own script comes after this one, in the
// same element, and takes what it needs from voralShared.
const voralShared = (function () {
  'use strict';

  const SVG = 'http://www.w3.org/2000/svg';
  const ROW_HEIGHT = 22;

  // A data element of the page: JSON, every '<' in it escaped, so that no text of the
  // data can end the element.
  function pageData(id) {
    return JSON.parse(document.getElementById(id).textContent);
  }

  // Text fields are strings, or [bytes as U+0000..U+00FF] when not valid UTF-8.
  const decoder = new TextDecoder('utf-8');
  function text(field) {
    if (typeof field === 'string') return field;
    const bytes = new Uint8Array(field[0].length);
    for (let i = 0; i < bytes.length; ++i) bytes[i] = field[0].charCodeAt(i);
    return decoder.decode(bytes);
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
  // as UTF-8) and, for fields that were not UTF-8, their very bytes. value(i, c) is row
  // i's column c as the TSV writes it, or [bytes].
  function tsvParts(names, indexes, value) {
    const parts = [];
    let line = names.join('\t') + '\n';
    for (const i of indexes) {
      for (let c = 0; c < names.length; ++c) {
        const v = value(i, c);
        if (typeof v === 'string') {
          line += tsvEscape(v);
        } else {
          parts.push(line);
          parts.push(latin1Bytes(tsvEscape(v[0])));
          line = '';
        }
        line += c + 1 < names.length ? '\t' : '\n';
      }
      if (line.length > 65536) {
        parts.push(line);
        line = '';
      }
    }
    parts.push(line);
    return parts;
  }

  function downloadTsv(parts, name) {
    const blob = new Blob(parts, { type: 'text/tab-separated-values' });
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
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
  const canvas = document.createElement('canvas').getContext('2d');
  function textWidth(s, px) {
    canvas.font = `${px}px ${getComputedStyle(document.body).fontFamily}`;
    return canvas.measureText(s).width;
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

  function legendOf(series) {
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
    return legend;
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
    const labelEvery = options.labelEvery || Math.ceil(bars.length / 10);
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
    if (series.length > 1) container.appendChild(legendOf(series));
  }

  // ---------------------------------------------------------------- heading

  // "input: ..., options: ..., date" (dots between), from what the command handed the writer.
  function drawHeading() {
    const [inputs, options, date] = pageData('voral-heading');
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

  // ---------------------------------------------------------------- numberings

  // A numbering's runs unpacked: chain, number and insertion code of each position
  // (chain null at a break). at: the places of a run's fields, as the page's data names
  // them where it does (the screen's report), else as numbering runs are written.
  function unpack(runs, at = { chain: 0, number: 1, count: 2, insertion: 3 }) {
    const chain = [], number = [], code = [];
    for (const run of runs) {
      if (run === 0) {
        chain.push(null);
        number.push(0);
        code.push('');
        continue;
      }
      const c = text(run[at.chain]), icode = run.length > at.insertion ? text(run[at.insertion]) : '';
      for (let k = 0; k < run[at.count]; ++k) {
        chain.push(c);
        number.push(run[at.number] + k);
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

  // ---------------------------------------------------------------- table

  // The table of rows in #viewport, of which only the rows in view (and a few around) are
  // in the document; its head in #table-head sorts by a column, #filter and #search choose
  // the rows, #shown counts them. The page says what its rows are:
  //   count: the number of rows; columns: [{name, kind}] of the page's data;
  //   value(i, c): row i's column c as the TSV writes it (a text, or [bytes]);
  //   shown(i, c): the same as the table shows it; numeric(c): sorted as numbers;
  //   widthOf(c): its width; filters: {name: (i) => kept}, by #filter's values;
  //   matches(i, needle): whether a search of needle (lower case) finds row i;
  //   decorate(div, i): marks a drawn row's element; onPick(i): a row was chosen.
  function rowTable(page) {
    const viewport = document.getElementById('viewport');
    const spacer = document.getElementById('spacer');
    const filter = document.getElementById('filter');
    const search = document.getElementById('search');
    const pool = [];
    let shown = [];  // row indexes in the order shown
    let sortColumn = -1, sortDescending = false;
    let picked = -1;
    // The columns the table shows, indexes into page.columns.
    let columns = page.columns.map((_, c) => c);

    function sortKey(i, c) {
      const v = page.value(i, c);
      if (page.numeric(c)) return v === '' ? -Infinity : Number(v);
      return text(v);
    }

    function applyView() {
      const keep = page.filters[filter.value];
      const needle = search.value.trim().toLowerCase();
      shown = [];
      for (let i = 0; i < page.count; ++i) if (keep(i) && (!needle || page.matches(i, needle))) shown.push(i);
      if (sortColumn >= 0) {
        const keys = new Map(shown.map((i) => [i, sortKey(i, sortColumn)]));
        const sign = sortDescending ? -1 : 1;
        shown.sort((a, b) => {
          const x = keys.get(a), y = keys.get(b);
          return x < y ? -sign : x > y ? sign : a - b;
        });
      }
      delete search.dataset.pending;
      const label = document.getElementById('shown');
      label.textContent = `showing ${shown.length} of ${page.count}`;
      label.dataset.shown = shown.length;
      spacer.style.height = `${shown.length * ROW_HEIGHT}px`;
      drawVisible(true);
    }

    function setColumns(list) {
      columns = list;
      document.getElementById('rows').style.setProperty('--columns', columns.map(page.widthOf).join(' '));
    }

    function rowElement() {
      const div = document.createElement('div');
      div.className = 'grid';
      div.setAttribute('role', 'row');
      for (const c of columns) {
        const span = document.createElement('span');
        if (page.numeric(c)) span.className = 'num';
        span.dataset.column = page.columns[c].name;
        div.appendChild(span);
      }
      div.addEventListener('click', () => pick(Number(div.dataset.index)));
      return div;
    }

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
        div.hidden = false;
        div.dataset.index = i;
        if (page.decorate) page.decorate(div, i);
        div.style.top = `${at * ROW_HEIGHT}px`;
        div.classList.toggle('picked', i === picked);
        columns.forEach((c, k) => {
          const v = page.shown(i, c);
          const span = div.children[k];
          span.textContent = v;
          span.title = text(page.value(i, c));  // every digit
          if (page.columns[c].kind === 'verdict') span.className = `v-${v}`;
        });
      }
    }

    function drawHead() {
      const head = document.getElementById('table-head');
      columns.forEach((c) => {
        const name = page.columns[c].name;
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
      page.onPick(i);
    }

    // Draws the head and the rows, and follows the controls from then on.
    function start() {
      setColumns(columns);
      drawHead();
      applyView();
      let searchTimer = 0;
      filter.addEventListener('change', applyView);
      search.addEventListener('input', (event) => {
        event.target.dataset.pending = 'true';  // until the view follows it
        clearTimeout(searchTimer);
        searchTimer = setTimeout(applyView, 150);
      });
      viewport.addEventListener('scroll', () => drawVisible(false));
      window.addEventListener('resize', () => drawVisible(true));
      viewport.addEventListener('keydown', (event) => {
        if (event.key !== 'ArrowDown' && event.key !== 'ArrowUp') return;
        event.preventDefault();
        const at = Math.max(0, Math.min(shown.length - 1, shown.indexOf(picked) + (event.key === 'ArrowDown' ? 1 : -1)));
        if (shown.length) pick(shown[at]);
      });
    }

    // The rows shown, in input order.
    const shownInOrder = () => Array.from(shown).sort((a, b) => a - b);

    return { start, setColumns, shownInOrder };
  }

  // Runs a page's start, saying on the page when its data cannot be read.
  function run(start) {
    try {
      start();
      document.body.dataset.ready = 'true';
      performance.mark('voral-first-screen');
    } catch (error) {
      document.getElementById('row-count').textContent = `This report could not be read: ${error}`;
      throw error;
    }
  }

  return { ROW_HEIGHT, pageData, text, tsvParts, downloadTsv, svgElement, svgText, textWidth, roundStep, countText,
    legendOf, barChart, drawHeading, unpack, positionLabel, rowTable, run };
})();
