# Sourced by the -j benchmarks (engine_jobs.sh, threads.sh) after bench_build:
# jobs_scratch makes a scratch folder, removed on exit, holding 30,000 small domain files
# (the example files cycled) listed in list30k, and the example DSSP and PDB files where
# those domain files look for them; it sets scratch and VORALDIR to it and enters it, where
# the caller writes its table.
jobs_scratch() {
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  /usr/bin/python3 - "$root/examples" "$scratch" <<'PY'
import pathlib, sys
examples, scratch = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
texts = [p.read_text() for p in sorted(examples.glob("*.domains"))]
(scratch / "d").mkdir()
names = []
for i in range(30000):
    name = f"d/{i:06d}.domains"
    (scratch / name).write_text(texts[i % len(texts)])
    names.append(name)
(scratch / "list30k").write_text("\n".join(names) + "\n")
PY
  cd "$scratch"
  ln -s "$root/examples/dssp" dssp
  ln -s "$root/examples/pdb" pdb
  cp "$root/examples/dssp_files" .
  export VORALDIR=$scratch
}
