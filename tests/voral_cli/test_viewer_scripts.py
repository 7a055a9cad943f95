"""voral screen --viewer-scripts end to end: the folder's checks, the files' names, and
the PyMOL scripts run in real PyMOL, whose selections must hold the atoms that the PDB
file itself gives each segment (counted here from its ATOM and HETATM records)."""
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
    assert made == sorted(f"{n}.{e}" for n in ["_hidden", "a_b", "x_rm_-rf__", "Case", "case-2", "__"]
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
