"""voral screen --viewer-scripts end to end: the folder's checks, the files' names, and
the PyMOL scripts run in real PyMOL, whose selections must hold the atoms that the PDB
file itself gives each segment (counted here from its ATOM and HETATM records)."""
import gzip
import json
import os
import re
import shutil
import subprocess

import pytest

from voral_run import DATA, EXAMPLES, run


def pymol_command():
    """PyMOL headless. Debian's pymol runs the python3 first on PATH, which must be
    Debian's own to find the pymol package. Without PyMOL this test fails: the scripts
    are proven in it, so a machine without it has not proven them."""
    path = "/usr/bin:" + os.environ.get("PATH", "")
    pymol = shutil.which("pymol", path=path)
    assert pymol, "pymol is not installed (Debian package pymol; tools/deps.sh viewers)"
    return [pymol, "-cq"], dict(os.environ, PATH=path)


def pdb_atoms(path):
    """(chain, number, insertion code) of every ATOM and HETATM record of the first model,
    in file order; an atom with alternate locations counts once per location, as PyMOL
    keeps each."""
    out = []
    for line in open(path):
        if line.startswith("ENDMDL"):
            break
        if line.startswith(("ATOM  ", "HETATM")):
            out.append((line[21], int(line[22:26]), line[26]))
    return out


def atoms_between(atoms, chain, first, last):
    """The atoms of chain from the first atom of residue first to the last atom of
    residue last, both (number, insertion code), in file order."""
    keys = [(n, i) for c, n, i in atoms if c == chain]
    start = keys.index(first)
    end = len(keys) - keys[::-1].index(last)
    return end - start


def pymol_counts(tmp_path, script):
    """Runs script in PyMOL, then counts the atoms of each selection it made."""
    probe = tmp_path / "probe.pml"
    probe.write_text(f"@{script}\n"
                     "python\n"
                     "for name in cmd.get_names('selections'):\n"
                     "    print('COUNT', name, cmd.count_atoms(name))\n"
                     "python end\n")
    command, env = pymol_command()
    p = subprocess.run([*command, str(probe)], capture_output=True, text=True, env=env, timeout=300)
    assert p.returncode == 0, p.stderr
    assert "Error" not in p.stdout, p.stdout
    return {m[1]: int(m[2]) for m in re.finditer(r"^COUNT (\S+) (\d+)$", p.stdout, re.M)}


def screen_with_scripts(tmp_path, domain_text, structure, dssp, name="case.domains"):
    """A folder whose name needs quoting (a blank, a comma) holding the structure, its
    DSSP file and a domain file; screened with --viewer-scripts."""
    work = tmp_path / "data, with blanks"
    (work / "dssp").mkdir(parents=True, exist_ok=True)
    shutil.copy(structure, work / structure.name)
    shutil.copy(dssp, work / "dssp" / dssp.name)
    (work / name).write_text(domain_text)
    status, out, err = run(["screen", "-q", "--dssp", "dssp", "--viewer-scripts", str(tmp_path / "scripts"),
                            name], cwd=work)
    return status, out, err, work


def test_pymol_selections_hold_each_segments_atoms_on_two_chains(tmp_path):
    # A host with segments in chains A and B around a small insertion: a kesto FAIL.
    domains = ("1hpv.pdb 1hpv-A1 { A 1 _ to A 42 _ A 59 _ to A 99 _ B 1 _ to B 30 _ }\n"
               "1hpv.pdb 1hpv-A2 { A 43 _ to A 58 _ }\n"
               "1hpv.pdb 1hpv-B { B 31 _ to B 99 _ }\n")
    status, out, err, _ = screen_with_scripts(tmp_path, domains, DATA / "1hpv.pdb", DATA / "1hpv.dssp")
    assert status == 0, err
    assert out.splitlines()[1].split("\t")[2] == "FAIL"
    assert sorted(os.listdir(tmp_path / "scripts")) == ["case.cxc", "case.pml"]

    atoms = pdb_atoms(DATA / "1hpv.pdb")
    between = lambda chain, a, b: atoms_between(atoms, chain, (a, " "), (b, " "))
    host = between("A", 1, 42) + between("A", 59, 99) + between("B", 1, 30)
    want = {"domain_1hpv_A1": host, "domain_1hpv_A2": between("A", 43, 58),
            "domain_1hpv_B": between("B", 31, 99),
            "insertion_1hpv_A2": between("A", 43, 58), "host_1hpv_A1": host}
    assert pymol_counts(tmp_path, tmp_path / "scripts" / "case.pml") == want


def renumbered(tmp_path):
    """1ubi with the residue labels a PDB file may have: negative numbers, insertion codes
    and a blank chain, in both its PDB and DSSP file. Residues 1-10 become -10..-1,
    11-40 keep theirs, 41-43 become 40A-40C and 44-76 become 41-73."""
    def label(r):
        if r <= 10:
            return r - 11, " "
        if r <= 40:
            return r, " "
        if r <= 43:
            return 40, "ABC"[r - 41]
        return r - 3, " "

    pdb = []
    for line in open(DATA / "1ubi.pdb"):
        if line.startswith(("ATOM  ", "HETATM", "TER")) and len(line) > 26:
            n, ins = label(int(line[22:26]))
            line = f"{line[:21]} {n:4d}{ins}{line[27:]}"
        pdb.append(line)
    dssp, table = [], False
    for line in open(DATA / "1ubi.dssp"):
        if table and line[13] != "!":
            n, ins = label(int(line[5:10]))
            line = f"{line[:5]}{n:5d}{ins} {line[12:]}"
        table = table or line.startswith("  #  RESIDUE")
        dssp.append(line)
    (tmp_path / "src").mkdir()
    (tmp_path / "src" / "1ubi.pdb").write_text("".join(pdb))
    (tmp_path / "src" / "1ubi.dssp").write_text("".join(dssp))
    return tmp_path / "src" / "1ubi.pdb", tmp_path / "src" / "1ubi.dssp"


def test_pymol_selections_with_negative_numbers_insertion_codes_and_a_blank_chain(tmp_path):
    pdb, dssp = renumbered(tmp_path)
    domains = ("1ubi.pdb 1ubi-1 { _ -10 _ to _ 39 _ _ 40 C to _ 73 _ }\n"
               "1ubi.pdb 1ubi-2 { _ 40 _ to _ 40 B }\n")
    status, out, err, _ = screen_with_scripts(tmp_path, domains, pdb, dssp)
    assert status == 0, err
    assert out.splitlines()[1].split("\t")[2:4] == ["FAIL", "PASS"], out

    atoms = pdb_atoms(pdb)
    one = atoms_between(atoms, " ", (-10, " "), (39, " ")) + atoms_between(atoms, " ", (40, "C"), (73, " "))
    two = atoms_between(atoms, " ", (40, " "), (40, "B"))
    assert one + two == len(atoms)  # the two domains cover the protein
    want = {"domain_1ubi_1": one, "domain_1ubi_2": two, "insertion_1ubi_2": two, "host_1ubi_1": one}
    assert pymol_counts(tmp_path, tmp_path / "scripts" / "case.pml") == want
    cxc = (tmp_path / "scripts" / "case.cxc").read_text()
    assert "name frozen domain_1ubi_1 #1:-10-39 | #1:40C,41-73\n" in cxc
    assert "name frozen insertion_1ubi_2 #1:40,40A,40B\n" in cxc


def test_a_mirel_fail_numbers_its_segments(tmp_path):
    status, _, err = run(["screen", "-q", "--dssp", "dssp", "--viewer-scripts", str(tmp_path / "s"),
                          "1ubi_pieces.domains"], cwd=EXAMPLES)
    assert status == 0, err
    pml = (tmp_path / "s" / "1ubi_pieces.pml").read_text()
    segments = re.findall(r"^select (segment\d_1ubi), .*$", pml, re.M)
    assert segments == ["segment1_1ubi", "segment2_1ubi", "segment3_1ubi", "segment4_1ubi"]
    counts = pymol_counts(tmp_path, tmp_path / "s" / "1ubi_pieces.pml")
    assert sum(counts[s] for s in segments) == counts["domain_1ubi"] == len(pdb_atoms(EXAMPLES / "pdb" / "1ubi.pdb"))


@pytest.mark.parametrize("inputs, names", [
    # passes and errors get no scripts
    (["1hpv.domains", "1hpv_flap.domains"], ["1hpv_flap"]),
    # the same file twice, and through another path: unique names
    (["1hpv_flap.domains", "1hpv_flap.domains", "./1hpv_flap.domains"],
     ["1hpv_flap", "1hpv_flap-2", "1hpv_flap-3"]),
])
def test_one_pair_of_scripts_per_fail_row(tmp_path, inputs, names):
    status, _, err = run(["screen", "-q", "-j", "2", "--dssp", "dssp", "--viewer-scripts", str(tmp_path / "s"),
                          *inputs], cwd=EXAMPLES)
    assert status == 0, err
    assert sorted(os.listdir(tmp_path / "s")) == sorted(n + e for n in names for e in (".cxc", ".pml"))


def test_names_from_hostile_inputs_stay_inside_the_folder(tmp_path):
    # Lists name files by any bytes; each name below is a real domain file, but for "..",
    # a folder (an ERROR row, so no script).
    flap = (EXAMPLES / "1hpv_flap.domains").read_text().replace("pdb/", str(EXAMPLES / "pdb") + "/")
    hostile = ["..", ".hidden", "a\\b", "x;rm -rf ~", "Case", "case", "\u00fc.domains"]
    paths = []
    for k, name in enumerate(hostile):
        (tmp_path / f"d{k}" / "sub").mkdir(parents=True)
        if name != "..":
            (tmp_path / f"d{k}" / name).write_text(flap)
        paths.append(f"d{k}/sub/.." if name == ".." else f"d{k}/{name}")
    (tmp_path / "list").write_bytes(b"".join(p.encode() + b"\0" for p in paths))
    status, _, err = run(["screen", "-q", "-0", "--files-from", "list", "--dssp", str(EXAMPLES / "dssp"),
                          "--viewer-scripts", "out"], cwd=tmp_path)
    assert status == 1, err  # the folder's ERROR row
    made = sorted(os.listdir(tmp_path / "out"))
    # Each is numbered by its place in the list: the ".." folder is the first.
    assert made == sorted(f"{n}.{e}" for n in ["_hidden-2", "a_b-3", "x_rm_-rf__-4", "Case-5", "case-6", "__-7"]
                          for e in ("pml", "cxc"))
    assert sorted(os.listdir(tmp_path)) == sorted(["list", "out"] + [f"d{k}" for k in range(len(hostile))])


def test_the_folder_is_made_or_refused_before_screening(tmp_path):
    assert "--viewer-scripts DIR" in run(["screen", "--help"])[1]
    made = tmp_path / "new" / "deeper"
    assert run(["screen", "-q", "--dssp", "dssp", "--viewer-scripts", str(made), "1hpv_flap.domains"],
               cwd=EXAMPLES)[0] == 0
    assert sorted(os.listdir(made)) == ["1hpv_flap.cxc", "1hpv_flap.pml"]

    a_file = tmp_path / "file"
    a_file.write_text("")
    for folder, says in [(a_file, "not a directory"), (a_file / "below", "cannot be made"), ("", "")]:
        status, out, err = run(["screen", "--dssp", "dssp", "--viewer-scripts", str(folder),
                                "no-such.domains"], cwd=EXAMPLES)
        assert (status, out) == (2, ""), err
        assert err.startswith(f"voral: --viewer-scripts '{folder}': {says}"), err


def test_a_script_that_cannot_be_written_stops_the_run_with_status_2(tmp_path):
    out_dir = tmp_path / "s"
    out_dir.mkdir()
    os.symlink(tmp_path / "elsewhere.pml", out_dir / "1hpv_flap.pml")  # never followed
    status, out, err = run(["screen", "-q", "--dssp", "dssp", "--viewer-scripts", str(out_dir),
                            "1hpv_flap.domains"], cwd=EXAMPLES)
    assert status == 2
    assert "FAIL" in out  # the rows are all written
    assert err.startswith(f"voral: --viewer-scripts: {out_dir}/1hpv_flap.pml: "), err
    assert not (tmp_path / "elsewhere.pml").exists()


def run_in_pymol(script, cwd, preload=None, after=""):
    """Runs script in PyMOL from cwd, first loading preload (object, file) when given, then
    after (Python); returns PyMOL's standard output."""
    probe = cwd / "probe.pml"
    pre = f"load {preload[1]}, {preload[0]}, format=pdb\n" if preload else ""
    probe.write_text(f"{pre}@{script}\npython\n"
                     "for name in cmd.get_names('selections'):\n"
                     "    print('COUNT', name, cmd.count_atoms(name))\n"
                     f"{after}"
                     "python end\n")
    command, env = pymol_command()
    p = subprocess.run([*command, str(probe)], capture_output=True, text=True, env=env, cwd=cwd, timeout=300)
    probe.unlink()
    assert p.returncode == 0, p.stderr
    return p.stdout


def counts_of(stdout):
    return {m[1]: int(m[2]) for m in re.finditer(r"^COUNT (\S+) (\d+)$", stdout, re.M)}


def test_hostile_text_in_a_script_runs_nothing_in_pymol(tmp_path):
    # Chain ids, file names, folder names and domain identifiers that would each run a
    # command, Python or a shell if a script let them: ';' then a command or '/' and
    # Python, '@' and 'run' of files that would leave a mark, quotes, backslashes, '#',
    # a newline and bytes outside ASCII.
    work = tmp_path / "work"
    work.mkdir()
    (work / "evil.pml").write_text("/open('MARK_pml','w').write('x')\n")
    (work / "evil.py").write_text("open('MARK_py','w').write('x')\n")
    ubi = DATA / "1ubi.pdb"

    # A TED table, numbered sequentially; each chain's model is in the structures folder
    # under its id (a file name may hold anything but '/').
    ids = ["X;/open('MARK1','w').write('x')", "Y;open('MARK2','w').write('y')", "Z\\", "Q\"#'\u00fc;system touch MARK3",
           "W;@evil.pml", "V;run evil.py", "U$HOME;@evil.pml"]
    (work / "models").mkdir()
    for i in ids:
        if "/" not in i:
            shutil.copy(ubi, work / "models" / f"{i}.pdb")
    (work / "t.tsv").write_text("".join(f"{i}\tmd5\t76\t2\t1-30_45-76,31-44\t0.1\n" for i in ids))
    status, out, err = run(["screen", "-q", "--choppings", "t.tsv", "--chopping-format", "ted", "--numbering",
                            "sequential", "--structures", "models", "--viewer-scripts", str(tmp_path / "s")], cwd=work)
    assert status == 0, err
    assert out.count("\tFAIL\t") == len(ids)

    # Domain files of hostile names, in a folder of a hostile name (without blanks, as
    # the path of the structure file in it is a word of a domain line), whose
    # identifiers are hostile too.
    folder = work / "d;@evil.pml;\"\u00fc'\\#"
    folder.mkdir()
    shutil.copy(DATA / "1hpv.pdb", folder / "1hpv.pdb")
    names = ["flap;system touch MARK4.domains", "new\nline;open('MARK5','w').domains", "q'\"\\#;@evil.pml"]
    for name in names:
        (folder / name).write_text(
            f"{folder}/1hpv.pdb 1hpv-A1;/open('MARK6','w') {{ A 1 _ to A 42 _ A 59 _ to A 99 _ }}\n"
            f"{folder}/1hpv.pdb 1hpv-A2#\"\\\u00fc;@evil.pml {{ A 43 _ to A 58 _ }}\n")
    (work / "list").write_bytes(b"".join(os.fsencode(folder / n) + b"\0" for n in names))
    status, out, err = run(["screen", "-q", "-0", "--files-from", "list", "--dssp", str(DATA),
                            "--viewer-scripts", str(tmp_path / "s")], cwd=work)
    assert status == 0, out
    assert out.count("\tFAIL\t") == len(names)

    scripts = sorted((tmp_path / "s").glob("*.pml"))
    assert len(scripts) == len(ids) + len(names)
    shown = {}
    for script in scripts:
        text = script.read_text(encoding="ascii")
        # A script that cannot load its structure names the object to load it as.
        m = re.search(r"load it as the object '(\w+)'", text)
        shown[script.name] = run_in_pymol(script, work, preload=(m[1], ubi) if m else None)
    assert [p.name for p in tmp_path.rglob("MARK*")] == []
    for name, stdout in shown.items():
        counts = counts_of(stdout)
        insertion = [n for n in counts if n.startswith("insertion_")]
        host = [n for n in counts if n.startswith("host_")]
        assert len(insertion) == len(host) == 1, (name, stdout)
        assert counts[insertion[0]] > 0 and counts[host[0]] > 0, (name, stdout)
        assert "Traceback" not in stdout, stdout


def test_shards_writing_one_folder_write_the_scripts_of_the_whole_run(tmp_path):
    # Two domain files of one name in two folders, and a third: one run, and the same
    # three as two shards into one folder, give the same files with the same text.
    flap = (EXAMPLES / "1hpv_flap.domains").read_text().replace("pdb/", str(EXAMPLES / "pdb") + "/")
    for d in ("a", "b", "."):
        (tmp_path / d).mkdir(exist_ok=True)
        (tmp_path / d / "f.domains").write_text(flap.replace("1hpv-B", f"1hpv-B{d.strip('.')}"))
    inputs = ["a/f.domains", "b/f.domains", "f.domains"]
    base = ["screen", "-q", "--dssp", str(EXAMPLES / "dssp")]
    assert run([*base, "--viewer-scripts", "whole", *inputs], cwd=tmp_path)[0] == 0
    for k in ("1/2", "2/2"):
        assert run([*base, "--shard", k, "--viewer-scripts", "shards", *inputs], cwd=tmp_path)[0] == 0
    whole = {p.name: p.read_text() for p in (tmp_path / "whole").iterdir()}
    assert sorted(whole) == sorted(f"{n}.{e}" for n in ["f-1", "f-2", "f"] for e in ("pml", "cxc"))
    assert whole["f-1.pml"] != whole["f-2.pml"]
    assert {p.name: p.read_text() for p in (tmp_path / "shards").iterdir()} == whole


def cif_atoms(path):
    """(chain, number) of every atom_site record of a gzipped mmCIF file, by its author
    fields, in file order."""
    names, out = [], []
    for line in gzip.open(path, "rt"):
        if line.startswith("_atom_site."):
            names.append(line.split()[0][len("_atom_site."):])
        elif names and line.startswith("#"):
            break
        elif names:
            f = dict(zip(names, line.split()))
            if f["group_PDB"] in ("ATOM", "HETATM"):
                out.append((f["auth_asym_id"], int(f["auth_seq_id"])))
    return out


def test_sequential_numbering_opens_the_model_found_in_the_structures_folder(tmp_path):
    # A TED table's chains numbered 1..N, with a folder of structures: an AlphaFold
    # model under its own id, and for a chain id (1hpvB) the entry's file, of which that
    # chain is selected. Both are mmCIF, read as such.
    models = DATA / "numbering"
    (tmp_path / "t.tsv").write_text("AF-P00520-F1-model_v3\tmd5\t1130\t2\t1-100_201-300,101-200\t0.1\n"
                                    "1hpvB\tmd5\t99\t2\t1-42_59-99,43-58\t0.1\n")
    status, out, err = run(["screen", "-q", "--choppings", "t.tsv", "--chopping-format", "ted", "--numbering",
                            "sequential", "--structures", str(models), "--viewer-scripts", "s"], cwd=tmp_path)
    assert status == 0, err
    af, hpv = cif_atoms(models / "AF-P00520-F1-model_v3.cif.gz"), cif_atoms(models / "1hpv.cif.gz")
    cases = [("AF-P00520-F1-model_v3-1.pml", "AF-P00520-F1-model_v3.cif.gz",
              {"insertion_AF_P00520_F1_model_v3_02": sum(101 <= n <= 200 for _, n in af),
               "host_AF_P00520_F1_model_v3_01": sum(1 <= n <= 100 or 201 <= n <= 300 for _, n in af)}),
             ("1hpvB-2.pml", "1hpv.cif.gz",
              {"insertion_1hpvB_02": sum(c == "B" and 43 <= n <= 58 for c, n in hpv),
               "host_1hpvB_01": sum(c == "B" and (n <= 42 or 59 <= n <= 99) for c, n in hpv)})]
    for name, model, want in cases:
        text = (tmp_path / "s" / name).read_text()
        assert f"load {models / model}, " in text and "format=cif" in text, text
        counts = counts_of(run_in_pymol(tmp_path / "s" / name, tmp_path))
        assert {k: counts.get(k) for k in want} == want
        assert all(v > 0 for v in want.values())


def pymol_look(tmp_path, script):
    """What PyMOL shows after script: the colour of each atom of chain and residue, and
    how far the view's centre is from each selection's centre."""
    after = ("import json\n"
             "colours = {}\n"
             "cmd.iterate('all', 'colours[chain + resi] = color', space={'colours': colours})\n"
             "centre = cmd.get_view()[12:15]\n"
             "print('LOOK', json.dumps({'colours': colours, 'grey': cmd.get_color_index('grey80'), "
             "'origin': cmd.get_position()}))\n")
    stdout = run_in_pymol(script, tmp_path, after=after)
    return json.loads(re.search(r"^LOOK (.*)$", stdout, re.M)[1])


def test_a_kesto_fail_is_seen_in_colours_of_its_own_with_the_other_chains_grey(tmp_path):
    # 1r19's four chains, chain A's domain cut around an insertion.
    pdb = EXAMPLES / "pdb" / "1r19.pdb"
    (tmp_path / "1r19.domains").write_text(
        f"{pdb} 1r19-A1 {{ A 277 _ to A 400 _ A 451 _ to A 560 _ }}\n"
        f"{pdb} 1r19-A2 {{ A 401 _ to A 450 _ }}\n"
        f"{pdb} 1r19-A3 {{ A 561 _ to A 580 _ }}\n"
        + "".join(f"{pdb} 1r19-{c} {{ {c} 277 _ to {c} 584 _ }}\n" for c in "BCD"))
    status, out, err = run(["screen", "-q", "--dssp", str(EXAMPLES / "dssp"), "--viewer-scripts", "s",
                            "1r19.domains"], cwd=tmp_path)
    assert status == 0, err
    look = pymol_look(tmp_path, tmp_path / "s" / "1r19.pml")
    colours = look["colours"]
    insertion = {colours[f"A{r}"] for r in range(401, 451) if f"A{r}" in colours}
    host = {colours[f"A{r}"] for r in [*range(277, 401), *range(451, 561)] if f"A{r}" in colours}
    third = {colours[f"A{r}"] for r in range(561, 581) if f"A{r}" in colours}
    others = {v for k, v in colours.items() if k[0] in "BCD"}
    assert len(insertion) == len(host) == len(third) == 1
    assert len(insertion | host | third) == 3  # three colours, none shared
    assert others == {look["grey"]}
    # The view is turned to chain A's insertion and host, not to the middle of 1r19.
    a = [list(map(float, line[30:54].split())) for line in open(pdb)
         if line.startswith("ATOM") and line[21] == "A" and 277 <= int(line[22:26]) <= 560]
    centre = [sum(c[k] for c in a) / len(a) for k in range(3)]
    assert max(abs(o - c) for o, c in zip(look["origin"], centre)) < 15, (look["origin"], centre)


def test_each_segment_of_a_mirel_fail_has_a_colour_of_its_own(tmp_path):
    status, _, err = run(["screen", "-q", "--dssp", "dssp", "--viewer-scripts", str(tmp_path / "s"),
                          "1ubi_pieces.domains"], cwd=EXAMPLES)
    assert status == 0, err
    colours = pymol_look(tmp_path, tmp_path / "s" / "1ubi_pieces.pml")["colours"]
    pieces = [(1, 17), (18, 34), (35, 59), (60, 76)]
    by_piece = [{colours[f"A{r}"] for r in range(a, b + 1)} for a, b in pieces]
    assert all(len(c) == 1 for c in by_piece)
    assert len(set.union(*by_piece)) == 4
