#!/usr/bin/env python3
"""Many structure files and a TED table naming them, for the benchmarks of `voral measure`.

    measure_files.py TABLE MODELS_DIR OUT_DIR COUNT

Copies the models of TABLE (a TED table, <model>_NN ids; MODELS_DIR/<model>.pdb) that
have domains, in turn, to COUNT files OUT_DIR/pdb/<model>r<k>.pdb, writes the same files
as mmCIF to OUT_DIR/cif/<model>r<k>.cif (gemmi's Python module: read_structure,
setup_entities, make_mmcif_document, as tests/data's A0A004.cif was made), and writes
OUT_DIR/table.tsv, TABLE's rows for every copy under the copy's name, and
OUT_DIR/pdb.list and OUT_DIR/cif.list, the files in the table's order.
"""
import os
import shutil
import sys

import gemmi


def main():
    table, models, out, count = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    with open(table) as f:
        header = f.readline()
        rows = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    by_model = {}
    for row in rows:
        by_model.setdefault(row[0].rsplit("_", 1)[0], []).append(row)
    names = sorted(by_model)
    os.makedirs(os.path.join(out, "pdb"), exist_ok=True)
    os.makedirs(os.path.join(out, "cif"), exist_ok=True)
    cif_text = {}
    for name in names:
        st = gemmi.read_structure(os.path.join(models, name + ".pdb"))
        st.setup_entities()
        cif_text[name] = os.path.join(out, name + ".cif")
        st.make_mmcif_document().write_file(cif_text[name])
    lists = {"pdb": [], "cif": []}
    with open(os.path.join(out, "table.tsv"), "w") as t:
        t.write(header)
        for k in range(count):
            name = names[k % len(names)]
            copy = f"{name}r{k:05d}"
            for form, source in (("pdb", os.path.join(models, name + ".pdb")), ("cif", cif_text[name])):
                path = os.path.join(out, form, f"{copy}.{form}")
                shutil.copyfile(source, path)
                lists[form].append(path)
            for row in by_model[name]:
                t.write("\t".join([copy + "_" + row[0].rsplit("_", 1)[1]] + row[1:]) + "\n")
    for form, paths in lists.items():
        with open(os.path.join(out, form + ".list"), "w") as f:
            f.write("\n".join(paths) + "\n")
    print(f"{count} files of {len(names)} models, {sum(len(by_model[names[k % len(names)]]) for k in range(count))} domains",
          file=sys.stderr)


if __name__ == "__main__":
    main()
