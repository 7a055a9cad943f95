// A CathDomall file of many chains of 1hpv (A and B, 1-99), 1r19 (A, 277-580, with
// breaks in its numbering) and 1ubi (A, 1-76), cut every way the screens tell apart: small insertions and
// large ones, lone domains of several segments, boundaries the numbering lacks. For the
// browser test and bench/report.sh.
// usage: node many_chains.mjs COUNT FILE
import fs from 'node:fs';
import { fileURLToPath } from 'node:url';

const shapes = [
  (i) => `1hpvA D02 F00  2  A 1 - A ${40 + (i % 5)} -  A ${52 + (i % 7)} - A 99 -  1  A ${41 + (i % 5)} - A ${51 + (i % 7)} -`,
  (i) => `1hpvB D02 F00  2  B 1 - B 20 -  B ${70 + (i % 9)} - B 99 -  1  B 21 - B ${69 + (i % 9)} -`,
  () => '1hpvB D01 F00  1  B 1 - B 99 -',
  (i) => `1hpvA D01 F00  2  A 1 - A ${30 + (i % 20)} -  A ${60 + (i % 10)} - A 99 -`,
  (i) => `1r19A D03 F00  1  A  277 - A  ${400 + (i % 50)} -  1  A  ${401 + (i % 50)} - A  500 -  1  A  501 - A  580 -`,
  (i) => `1r19A D02 F00  2  A  277 - A  330 -  A  ${345 + (i % 4)} - A  580 -  1  A  331 - A  ${344 + (i % 4)} -`,
  () => '1hpvA D01 F00  1  A 1 - A 150 -',
  (i) => `1hpvA D02 F00  1  A 1 - A ${45 + (i % 9)} -  1  A ${46 + (i % 9)} - A 99 -`,
  (i) => `1ubiA D01 F00  4  A 1 - A ${15 + (i % 5)} -  A ${16 + (i % 5)} - A 34 -  A 35 - A 59 -  A 60 - A 76 -`,
];

export function manyChains(count) {
  const lines = [];
  for (let i = 0; i < count; ++i) lines.push(shapes[(i * 7 + (i >> 3)) % shapes.length](i));
  return lines.join('\n') + '\n';
}

if (process.argv[1] === fileURLToPath(import.meta.url)) fs.writeFileSync(process.argv[3], manyChains(Number(process.argv[2])));
