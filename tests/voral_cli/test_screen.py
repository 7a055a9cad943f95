"""voral screen end to end: conventions, verdicts against kesto and mirel, every error
path with its message, order, shards, formats and CathDomall files."""
import gzip
import json
import os
import pty
import re
import shutil
import subprocess

import pytest

from voral_run import (CASES, DATA, EXAMPLES, KESTO, MIREL, SOURCE, VORAL, all_fields,
                       example_copy,
                       rows, run)

EXAMPLE_VERDICTS = {  # examples/README.md: what kesto and mirel print for each file
    "1hpv.domains": ("PASS", "PASS"),
    "1hpv_flap.domains": ("FAIL", "PASS"),
    "1hpv_large_insertion.domains": ("PASS", "PASS"),
    "1r19.domains": ("PASS", "PASS"),
    "1ubi.domains": ("PASS", "PASS"),
    "1ubi_pieces.domains": ("PASS", "FAIL"),
}


# --- conventions -------------------------------------------------------------------

@pytest.mark.parametrize("args", [["--help"], ["-h"], ["screen", "--help"], ["screen", "-h"]])
def test_help_goes_to_stdout_and_ends_its_last_line(args):
    status, out, err = run(args)
    assert (status, err) == (0, "")
    assert "voral" in out
    assert out.endswith("\n") and not out.endswith("\n\n")
    if args[0] == "screen":
        for option in ["--files-from", "--cath-domall", "--choppings", "--chopping-format", "--numbering",
                       "--kesto", "--mirel", "--lenient", "--dssp",
                       "--dssp-dirs", "--jobs", "--shard", "--format", "--output", "--only", "--report", "--viewer-scripts",
                       "--quiet"]:
            assert option in out


def test_every_option_of_the_help_heads_a_paragraph_of_the_manual():
    # A paragraph's tag is a line of its own at the options' indent: an option whose
    # .TP is missing runs on inside the paragraph before it.
    page = subprocess.run(["groff", "-man", "-Tutf8", "-P", "-cbou", "-rLL=200n", str(SOURCE / "docs" / "voral.1")],
                          capture_output=True, text=True, check=True).stdout
    tags = {o for line in page.splitlines() if re.match(r" {7}-", line) for o in re.findall(r"--[a-z][a-z-]*", line)}
    helped = set(re.findall(r"(?<![\w-])--[a-z][a-z-]*", run(["screen", "--help"])[1]))
    assert helped - {"--help-all"} <= tags, helped - tags
    assert "\u00c5" in page and "\u00c4" not in page  # 2.5 angstrom


@pytest.mark.parametrize("args", [["--version"], ["-V"], ["screen", "--version"], ["screen", "-V"]])
def test_version_is_the_projects(args):
    version = re.search(r"project\(voral VERSION ([0-9.]+)", (SOURCE / "CMakeLists.txt").read_text())[1]
    assert run(args) == (0, f"voral {version}\n", "")


@pytest.mark.parametrize("args, says", [
    ([], "subcommand"),
    (["frobnicate"], "frobnicate"),
    (["screen"], "no input"),
    (["screen", "--bogus", "a"], "--bogus"),
    (["screen", "--shard", "0/3", "a"], "--shard"),
    (["screen", "--shard", "4/3", "a"], "--shard"),
    (["screen", "--shard", "x", "a"], "--shard"),
    (["screen", "-j", "0", "a"], "jobs"),
    (["screen", "--format", "csv", "a"], "format"),
    (["screen", "--dssp", "d", "--dssp-dirs", "f", "a"], "dssp"),
    (["screen", "-", "-"], "standard input"),
    (["screen", "--cath-domall", "c", "a"], "--cath-domall"),
])
def test_usage_errors_exit_2_with_a_short_usage(args, says):
    status, out, err = run(args)
    assert status == 2 and out == ""
    assert says in err and "usage: voral screen" in err and len(err.splitlines()) < 8


SEQ = ["--numbering", "sequential"]  # a run that needs no DSSP place


def test_unreadable_list_or_output_exit_2(tmp_path):
    status, out, err = run(["screen", *SEQ, "--files-from", str(tmp_path / "none")])
    assert status == 2 and "none" in err and out == ""
    status, _, err = run(["screen", *SEQ, "-o", str(tmp_path / "no" / "out.tsv"), "x"])
    assert status == 2 and "out.tsv" in err
    status, _, err = run(["screen", *SEQ, "-o", "/dev/full", "x"])  # a full disk is no success
    assert status == 2 and "/dev/full: No space left on device" in err


def test_a_report_leaves_the_rows_as_they_are_and_is_one_page(tmp_path):
    names = sorted(EXAMPLE_VERDICTS)
    env = {"VORALDIR": str(EXAMPLES)}
    for fmt in ["tsv", "jsonl", "text"]:
        plain = run(["screen", "-q", "--format", fmt, *names], cwd=EXAMPLES, env=env)
        report = tmp_path / f"{fmt}.html"
        assert run(["screen", "-q", "--format", fmt, "--report", str(report), *names], cwd=EXAMPLES, env=env) == plain
        page = report.read_text()
        assert page.startswith("<!DOCTYPE html>") and page.count('id="voral-rows"') == 1


def test_a_report_that_cannot_be_written_is_a_usage_error_and_a_failed_run_leaves_none(tmp_path):
    status, out, err = run(["screen", *SEQ, "--report", str(tmp_path / "no" / "r.html"), "x"])
    assert (status, out) == (2, "")
    assert "--report" in err and "r.html: No such file or directory" in err and "usage: voral screen" in err
    status, _, err = run(["screen", *SEQ, "--report", "/dev/full", "x"])
    assert status == 2 and "/dev/full: No space left on device" in err
    report = tmp_path / "r.html"
    status, _, err = run(["screen", *SEQ, "--report", str(report), "--cath-domall", str(tmp_path / "none")])
    assert status == 2 and "none" in err and list(tmp_path.iterdir()) == []  # nor a temporary file


# --- the example data --------------------------------------------------------------

def test_examples_give_the_screens_verdicts_with_reasons():
    names = sorted(EXAMPLE_VERDICTS)
    status, out, err = run(["screen", *names], cwd=EXAMPLES, env={"VORALDIR": str(EXAMPLES)})
    assert status == 0, err
    got = {r[0]: (r[2], r[3]) for r in rows(out)}
    assert got == EXAMPLE_VERDICTS
    reasons = {r[0]: r[4] for r in rows(out)}
    assert reasons["1hpv_flap.domains"] == \
        "1hpv-A2 (16 residues) in the gap of 1hpv-A1 (83), ratio 5.19 > 1.6"
    assert reasons["1ubi_pieces.domains"] == "1ubi is the only domain, in 4 segments"
    assert [r[0] for r in rows(out)] == names  # input order
    # Not a terminal: no progress line, only the summary.
    assert err == err.strip("\r") and err.count("\n") == 1
    assert err.startswith("voral: 6 inputs in ") and \
        "; kesto 5 PASS, 1 FAIL, 0 ERROR; mirel 5 PASS, 1 FAIL, 0 NONE, 0 ERROR" in err


def test_every_row_counts_its_domains(tmp_path):
    # Counted by hand in the files: 1hpv_flap has 1hpv-A1, -A2 and -B; 1ubi_pieces one
    # domain in four segments. A file without domains has 0; an unreadable one has no
    # count; a protein without a DSSP file is an ERROR row that still has its count.
    (tmp_path / "empty.domains").write_text("# no domain here\n")
    (tmp_path / "elsewhere.domains").write_text(f"{EXAMPLES / 'pdb' / '1hpv.pdb'} 9xyz {{ A 1 _ to A 9 _ }}\n")
    names = ["1hpv_flap.domains", "1ubi_pieces.domains", str(tmp_path / "empty.domains"),
             str(tmp_path / "missing.domains"), str(tmp_path / "elsewhere.domains")]
    for fmt in ("tsv", "jsonl"):
        _, out, _ = run(["screen", "-q", "--format", fmt, *names], cwd=EXAMPLES, env={"VORALDIR": str(EXAMPLES)})
        if fmt == "tsv":
            got = [(r[2], r[3], r[-1]) for r in all_fields(out)]
            assert got == [("FAIL", "PASS", "3"), ("PASS", "FAIL", "1"), ("PASS", "NONE", "0"),
                           ("ERROR", "ERROR", ""), ("ERROR", "ERROR", "1")]
        else:
            assert [json.loads(line)["domains"] for line in out.splitlines()] == [3, 1, 0, None, 1]


def test_structure_files_resolve_against_the_domain_files_folder(tmp_path):
    # From elsewhere, with the DSSP folder given: the domain files name pdb/1hpv.pdb.
    status, out, err = run(["screen", "-q", "--dssp", str(EXAMPLES / "dssp"),
                            str(EXAMPLES / "1hpv_flap.domains")], cwd=tmp_path)
    assert (status, err) == (0, "")
    assert rows(out)[0][1:4] == ["1hpv", "FAIL", "PASS"]


def test_one_screen_only_and_the_other_formats(tmp_path):
    env = {"VORALDIR": str(EXAMPLES)}
    _, out, _ = run(["screen", "-q", "--mirel", "1hpv_flap.domains"], cwd=EXAMPLES, env=env)
    assert rows(out)[0][2:5] == ["-", "PASS", ""]
    _, out, _ = run(["screen", "-q", "--kesto", "1ubi_pieces.domains"], cwd=EXAMPLES, env=env)
    assert rows(out)[0][2:4] == ["PASS", "-"]
    _, out, _ = run(["screen", "-q", "--format", "jsonl", "1hpv_flap.domains", "1ubi.domains"],
                    cwd=EXAMPLES, env=env)
    objects = [json.loads(line) for line in out.splitlines()]
    assert objects[0] == {"input": "1hpv_flap.domains", "code": "1hpv", "kesto": "FAIL", "mirel": "PASS",
                          "reason": "1hpv-A2 (16 residues) in the gap of 1hpv-A1 (83), ratio 5.19 > 1.6",
                          "insertion": "1hpv-A2", "insertion_size": 16, "host": "1hpv-A1",
                          "host_size": 83, "ratio": 5.1875, "segments": None, "domains": 3}
    assert objects[1]["kesto"] == "PASS"
    assert [objects[1][k] for k in ("insertion", "host", "ratio", "segments")] == [None] * 4
    _, out, _ = run(["screen", "-q", "--format", "text", "1ubi_pieces.domains"], cwd=EXAMPLES, env=env)
    assert out == ("1ubi_pieces.domains (1ubi): kesto PASS, mirel FAIL: "
                   "1ubi is the only domain, in 4 segments.\n")
    target = tmp_path / "out.tsv"
    status, out, _ = run(["screen", "-q", "-o", str(target), "1ubi.domains"], cwd=EXAMPLES, env=env)
    assert status == 0 and out == "" and rows(target.read_text())[0][2:4] == ["PASS", "PASS"]


def test_inputs_from_lists_and_standard_input():
    env = {"VORALDIR": str(EXAMPLES)}
    listed = "1ubi.domains\n\n \t \r\n1hpv_flap.domains\r\n"  # lines of blanks alone are skipped
    _, out, _ = run(["screen", "-q", "1r19.domains", "--files-from", "-"], cwd=EXAMPLES, env=env,
                    stdin=listed.encode())
    assert [r[0] for r in rows(out)] == ["1r19.domains", "1ubi.domains", "1hpv_flap.domains"]
    text = (EXAMPLES / "1ubi_pieces.domains").read_bytes()
    for given in [text, gzip.compress(text)]:  # a gzipped domain file reads the same
        status, out, _ = run(["screen", "-q", "-"], cwd=EXAMPLES, env=env, stdin=given)
        assert status == 0 and rows(out)[0] == ["-", "1ubi", "PASS", "FAIL",
                                                "1ubi is the only domain, in 4 segments"]


def test_nul_separated_lists_and_nul_bytes_in_rows(tmp_path):
    env = {"VORALDIR": str(EXAMPLES)}
    # find -print0 output: every name screened, rows whole, with --null (-0).
    listed = b"1ubi.domains\0./1hpv_flap.domains\0 \0"
    for flag in ["--null", "-0"]:
        status, out, _ = run(["screen", "-q", flag, "--files-from", "-"], cwd=EXAMPLES, env=env,
                             stdin=listed)
        assert [r[:4] for r in rows(out)] == [["1ubi.domains", "1ubi", "PASS", "PASS"],
                                              ["./1hpv_flap.domains", "1hpv", "FAIL", "PASS"]]
        assert status == 0 and out.endswith("\n")
    # Without it, a line holding a NUL is an ERROR row naming the line, and the run goes on.
    status, out, _ = run(["screen", "-q", "--files-from", "-"], cwd=EXAMPLES, env=env,
                         stdin=b"1r19.domains\n1ubi\0x\n1ubi.domains\n")
    got = rows(out)
    assert status == 1 and len(got) == 3
    assert got[1][0] == "1ubi\\0x" and got[1][2:4] == ["ERROR", "ERROR"]
    assert got[1][4] == "-:2: holds a NUL byte (a list of NUL-terminated names is read with --null)"
    assert got[2][:4] == ["1ubi.domains", "1ubi", "PASS", "PASS"]
    # A NUL in a CathDomall chain name stays in its own row.
    cath = tmp_path / "CathDomall"
    cath.write_bytes(b"1hp\0A D01 F00  1  A 1 - A 99 -\n1hpvB D01 F00  1  B 1 - B 99 -\n")
    _, out, _ = run(["screen", "-q", "--dssp", str(EXAMPLES / "dssp"), "--cath-domall", str(cath)])
    assert [r[0] for r in rows(out)] == ["1hp\\0A", "1hpvB"]


@pytest.mark.parametrize("kind", ["--files-from", "--cath-domall"])
def test_a_file_of_one_endless_line_stops_at_once(kind):
    status, out, err = run(["screen", "-q", *SEQ, kind, "/dev/zero"])
    assert status == 2 and out == "" and "/dev/zero:1: line longer than" in err


def test_progress_only_on_a_terminal_and_never_with_quiet():
    env = dict(os.environ, VORALDIR=str(EXAMPLES))
    for quiet in [False, True]:
        master, slave = pty.openpty()
        p = subprocess.run([VORAL, "screen", *(["-q"] if quiet else []), *sorted(EXAMPLE_VERDICTS)],
                           cwd=EXAMPLES, env=env, stdout=subprocess.PIPE, stderr=slave, timeout=60)
        os.close(slave)
        err = b""
        try:
            while chunk := os.read(master, 4096):
                err += chunk
        except OSError:  # the terminal's other end is closed
            pass
        os.close(master)
        assert p.returncode == 0
        if quiet:
            assert err == b""
        else:
            assert b"6/6 inputs" in err and b"\r\x1b[K" in err and b"voral: 6 inputs in" in err


# --- verdict equality with kesto and mirel over the end-to-end cases ----------------

def screen_case(case, tmp_path):
    """Runs kesto, mirel and voral (strict and lenient) on a case's domain file, in a
    scratch copy as tests/run_case.sh does. None for cases that are not one file."""
    words = (case / "cmd").read_text().split()
    if len(words) != 2:
        return None
    work = tmp_path / case.name
    shutil.copytree(case, work)
    voraldir = (case / "voraldir").read_text().strip() if (case / "voraldir").exists() else str(work)
    if voraldir == "unset":
        return None
    env = {"VORALDIR": voraldir}
    screens = {name: run([words[1]], cwd=work, env=env, program=prog)
               for name, prog in [("kesto", KESTO), ("mirel", MIREL)]}
    strict = run(["screen", "-q", words[1]], cwd=work, env=env)
    lenient = run(["screen", "-q", "--lenient", words[1]], cwd=work, env=env)
    return screens, strict, lenient


# Cases whose assignment the screens read as something else: strict mode refuses them
# with this reason, lenient mode keeps the screens' verdict and says it in a remark.
STRICT_REFUSALS = {
    "duplicate-identifiers-kesto": "two domains named 1ubi-1 (domains 1 and 3)",
    "duplicate-identifiers-mirel": "two domains named 1ubi-1 (domains 1 and 3)",
    "other-protein-in-second-domain": "domains of more than one protein: 9xyz-2 is of 9xyz, the first domain of 1ubi",
}


def verdict(screen_out):
    tail = screen_out[-5:]
    return tail.strip() if tail in ("PASS ", "FAIL ") else "NONE"


@pytest.mark.parametrize("case", sorted(p for p in CASES.iterdir() if p.is_dir()), ids=lambda p: p.name)
def test_verdicts_equal_the_screens_on_every_case(case, tmp_path):
    got = screen_case(case, tmp_path)
    if got is None:
        pytest.skip("not a run over one domain file")
    screens, (s_status, s_out, s_err), (l_status, l_out, l_err) = got
    accepted = all(status == 0 for status, _, _ in screens.values())
    unmatched = any("ERROR not matched" in out for _, out, _ in screens.values())
    strict, lenient = rows(s_out)[0], rows(l_out)[0]
    assert s_err == "" and l_err == ""
    if not accepted:  # the screens stopped: voral gives an ERROR row with a reason
        assert strict[2:4] == ["ERROR", "ERROR"] and strict[4] and s_status == 1
        return
    want = [verdict(screens["kesto"][1]), verdict(screens["mirel"][1])]
    assert want[0] != "NONE"
    refusal = STRICT_REFUSALS.get(case.name)
    if unmatched or refusal:
        assert strict[2:4] == ["ERROR", "ERROR"] and s_status == 1
        if refusal:
            assert strict[4] == refusal
        else:
            assert "not in the DSSP numbering" in strict[4]
    else:
        assert strict[2:4] == want and s_status == 0
    assert lenient[2:4] == want and l_status == 0  # lenient: the screens' own treatment
    if refusal:
        assert refusal in lenient[4]


# --- each error path with its message ----------------------------------------------

@pytest.fixture
def errors_dir(tmp_path):
    """A folder of broken inputs over the example data; voral runs there with --dssp-dirs."""
    d = example_copy(tmp_path)
    ubi = (d / "1ubi.domains").read_text()
    (d / "gz").mkdir()
    (d / "gz" / "1ubi.dssp").write_bytes(gzip.compress((DATA / "1ubi.dssp").read_bytes()))
    (d / "broken_gz").mkdir()
    (d / "broken_gz" / "1ubi.dssp").write_bytes(gzip.compress((DATA / "1ubi.dssp").read_bytes())[:200])
    (d / "cif").mkdir()
    shutil.copy(DATA / "2n0n.dssp.cif", d / "cif" / "1ubi.dssp")
    (d / "empty").mkdir()
    (d / "nowhere").mkdir()  # a folder without DSSP files
    (d / "empty" / "1ubi.dssp").write_text("")
    lines = (DATA / "1ubi.dssp").read_text().splitlines(keepends=True)
    header = next(i for i, l in enumerate(lines) if l.startswith("  #  RESIDUE"))
    (d / "cut_head").mkdir()
    (d / "cut_head" / "1ubi.dssp").write_text("".join(lines[:header]))
    (d / "cut_table").mkdir()  # the table ends inside residue 41's line
    (d / "cut_table" / "1ubi.dssp").write_text("".join(lines[:header + 41]) + lines[header + 41][:20])
    (d / "wrong").mkdir()
    shutil.copy(DATA / "1r19.dssp", d / "wrong" / "1ubi.dssp")  # numbered from 277
    (d / "parse.domains").write_text("pdb/1ubi.pdb 1ubi { A 1 _ to }\n")
    (d / "nostructure.domains").write_text("pdb/1xyz.pdb 1ubi { A 1 _ to A 76 _ }\n")
    (d / "ubi.domains").write_text(ubi)
    (d / "unended.domains").write_text(ubi.rstrip("\n"))
    (d / "endless.domains").write_text(ubi + "x" * (2 << 20))
    return d


ERROR_CASES = [
    # (what, DSSP folder or None, domain file, words the reason holds)
    ("gzipped DSSP reads as plain", "gz", "ubi.domains", None),
    ("broken gzip", "broken_gz", "ubi.domains", ["broken_gz/1ubi.dssp"]),
    # mmCIF is read by content, whatever the name: 2n0n's numbering, in which 1ubi's
    # boundaries are not
    ("mmCIF DSSP of another protein", "cif", "ubi.domains",
     ["not in the DSSP numbering of", "cif/1ubi.dssp: 1ubi A 1 _ to A 76 _"]),
    ("empty DSSP", "empty", "ubi.domains",
     ["empty/1ubi.dssp: not a DSSP, mmCIF or PDB file (no DSSP residue table, data block or ATOM record)"]),
    ("DSSP cut before its table", "cut_head", "ubi.domains", ["cut_head/1ubi.dssp: no DSSP residue table"]),
    ("DSSP cut inside its table", "cut_table", "ubi.domains",
     ["not in the DSSP numbering of", "cut_table/1ubi.dssp: 1ubi A 1 _ to A 76 _"]),
    ("the DSSP file of another protein", "wrong", "ubi.domains",
     ["not in the DSSP numbering of", "wrong/1ubi.dssp: 1ubi A 1 _ to A 76 _"]),
    ("no DSSP file", "nowhere", "ubi.domains", ["no DSSP file 1ubi.dssp in", "nowhere"]),
    ("parse error", "gz", "parse.domains", ["parse.domains: error in domain descriptors; "
                                            "error in domain specification file"]),
    ("last line without a line feed", "gz", "unended.domains",
     ["unended.domains: fewer domains read than counted by their '{' (a last line without a line feed "
      "is not read)"]),
    ("missing structure file", "gz", "nostructure.domains",
     ["nostructure.domains: line 1: structure file pdb/1xyz.pdb of 1ubi not found (tried pdb/1xyz.pdb)"]),
    ("missing domain file", "gz", "absent.domains", ["absent.domains: No such file or directory"]),
    # Read a piece at a time: an endless domain file ends at once, memory bounded.
    ("/dev/zero as domain file", "gz", "/dev/zero",
     ["/dev/zero: line 1 is longer than the 1999 characters a domain line may have"]),
    ("a line no domain file holds", "gz", "endless.domains",
     ["endless.domains: line ", " is longer than 1048576 bytes, far beyond any domain line"]),
]


@pytest.mark.parametrize("what, dssp, domains, says", ERROR_CASES, ids=[c[0] for c in ERROR_CASES])
def test_each_error_is_a_row_with_its_message(errors_dir, what, dssp, domains, says):
    status, out, err = run(["screen", "-q", "--dssp", dssp, domains, "1hpv.domains"], cwd=errors_dir)
    got = rows(out)
    assert err == "" and [r[0] for r in got] == [domains, "1hpv.domains"], what  # the run goes on
    if says is None:
        assert status == 1 and got[0][2:4] == ["PASS", "PASS"]
        return
    assert status == 1 and got[0][2:4] == ["ERROR", "ERROR"], what
    for words in says:
        assert words in got[0][4], (what, got[0][4])


@pytest.mark.parametrize("dirs, says", [
    ("nowhere _ .dssp\nelse pdb .ent\n",
     "(tried nowhere/1ubi.dssp, nowhere/1UBI.dssp, else/pdb1ubi.ent and else/pdb1UBI.ent)"),
    ("a _ .dssp\nb _ .dssp\nc _ .dssp\n", "(tried a/1ubi.dssp, a/1UBI.dssp, b/1ubi.dssp, b/1UBI.dssp and 2 more)"),
    ("\njust two\n", "(it names no directory: a line is a directory, a prefix and a suffix)"),
])
def test_missing_dssp_through_a_directories_file_names_the_paths_tried(errors_dir, dirs, says):
    (errors_dir / "dirs").write_text(dirs)
    _, out, _ = run(["screen", "-q", "--dssp-dirs", "dirs", "ubi.domains"], cwd=errors_dir)
    assert rows(out)[0][4] == "no DSSP file for 1ubi found through dirs " + says


@pytest.mark.parametrize("inputs", [["ubi.domains"], ["--files-from", "absent"], ["--cath-domall", "absent"],
                                    ["--choppings", "absent"]])
def test_no_place_for_dssp_files_is_a_usage_error_before_any_input(errors_dir, inputs):
    # Unset VORALDIR and no place named: every row would be one ERROR, under --lenient too.
    for lenient in [[], ["--lenient"]]:
        status, out, err = run(["screen", *lenient, *inputs], cwd=errors_dir)
        assert (status, out) == (2, "") and "absent" not in err and "usage: voral screen" in err
        assert "VORALDIR is not set" in err and "--dssp DIR" in err and "--numbering sequential" in err
    # With a place, or with no numbering file needed, the run goes ahead.
    for place in [["--structures", "pdb"], ["--numbering", "sequential"]]:
        assert run(["screen", "-q", *place, "1ubi.domains"], cwd=errors_dir)[0] == 0


def test_an_unreadable_structure_file_is_called_one(errors_dir):
    (errors_dir / "s").mkdir()
    (errors_dir / "s" / "1ubi.pdb").mkdir()  # a folder where the file would be
    _, out, _ = run(["screen", "-q", "--structures", "s", "ubi.domains"], cwd=errors_dir)
    assert rows(out)[0][4] == "cannot read structure file s/1ubi.pdb: Is a directory"
    (errors_dir / "d").mkdir()
    (errors_dir / "d" / "1ubi.dssp").mkdir()  # a DSSP file refused first keeps its name
    _, out, _ = run(["screen", "-q", "--dssp", "d", "--structures", "s", "ubi.domains"], cwd=errors_dir)
    assert rows(out)[0][4] == "cannot read DSSP file d/1ubi.dssp: Is a directory"


@pytest.mark.parametrize("option, place, says", [
    ("--dssp", "absent", "--dssp absent: no such directory"),
    ("--dssp", "1ubi.domains", "--dssp 1ubi.domains: not a directory"),
    ("--dssp-dirs", "absent", "--dssp-dirs absent: No such file or directory"),
    ("--dssp-dirs", "dssp", "--dssp-dirs dssp: a directory, not a directories file"),
])
def test_a_dssp_place_that_is_not_there_is_a_usage_error_before_any_input(errors_dir, option, place, says):
    # An unreadable list is not read either: the check comes first.
    status, out, err = run(["screen", option, place, "--files-from", "absent_list"], cwd=errors_dir)
    assert (status, out) == (2, "")
    assert says in err and "usage: voral screen" in err and "absent_list" not in err


# --- assignments the screens read as something else ---------------------------------

STRICT_FILES = [
    # (domain file, its text, code, strict reason); lenient gives kesto's and mirel's verdicts
    ("twice.domains", "pdb/1hpv.pdb 1hpv-A { A 1 _ to A 99 _ }\npdb/1hpv.pdb 1hpv-A { B 1 _ to B 99 _ }\n", "1hpv",
     "two domains named 1hpv-A (domains 1 and 2)"),
    ("two_proteins.domains", "pdb/1hpv.pdb 1hpv-A { A 1 _ to A 99 _ }\npdb/1ubi.pdb 1ubi { A 1 _ to A 76 _ }\n", "1hpv",
     "domains of more than one protein: 1ubi is of 1ubi, the first domain of 1hpv"),
    ("reversed.domains", "pdb/1hpv.pdb 1hpv-A { A 1 _ to A 42 _ A 99 _ to A 59 _ }\n"
     "pdb/1hpv.pdb 1hpv-F { A 43 _ to A 58 _ }\n", "1hpv",
     "segment A 99 _ to A 59 _ of 1hpv-A ends before it starts"),
    # 2hpv.dssp: 1hpv with chains A and a (tests/data/chain_case)
    ("lower_case.domains", "pdb/1hpv.pdb 2hpv-a { a 1 _ to a 99 _ }\n", "2hpv",
     "chain A of 2hpv-a is one letter for two chains of dssp/2hpv.dssp, A and a: "
     "domain letters are read in upper case"),
    ("unended.domains", "pdb/1hpv.pdb 1hpv-A A 1 _ to A 99 _", "",
     "no domain line in 35 bytes of text (not a domain file: binary, or text in another encoding such as UTF-16)"),
]


def test_strict_refuses_what_the_screens_read_otherwise(tmp_path):
    d = example_copy(tmp_path)
    shutil.copy(DATA / "chain_case" / "1hpv.dssp", d / "dssp" / "2hpv.dssp")
    for name, text, _, _ in STRICT_FILES:
        (d / name).write_text(text)
    names = [name for name, _, _, _ in STRICT_FILES]
    env = {"VORALDIR": str(d)}
    status, out, err = run(["screen", "-q", *names], cwd=d, env=env)
    assert status == 1 and err == ""
    assert rows(out) == [[name, code, "ERROR", "ERROR", reason] for name, _, code, reason in STRICT_FILES]
    status, out, err = run(["screen", "-q", "--lenient", *names], cwd=d, env=env)
    assert status == 0 and err == ""
    for row, name in zip(rows(out), names):
        screens = [verdict(run([name], cwd=d, env=env, program=p)[1]) for p in (KESTO, MIREL)]
        assert row[2:4] == screens, name
    assert rows(out)[0][4] == "two domains named 1hpv-A (domains 1 and 2), screened as two"


# --- many files: order, workers and shards ------------------------------------------

@pytest.fixture
def many(errors_dir):
    """A list of 300 entries over the examples, with error rows mixed in."""
    names = sorted(EXAMPLE_VERDICTS) + ["parse.domains", "absent.domains", "nostructure.domains"]
    listed = [names[(i * 7) % len(names)] for i in range(300)]
    (errors_dir / "list").write_text("\n".join(listed) + "\n")
    return errors_dir, listed


def test_one_and_two_workers_give_the_same_rows_in_input_order(many):
    d, listed = many
    outs = [run(["screen", "-q", "-j", j, "--files-from", "list"], cwd=d, env={"VORALDIR": str(d)})
            for j in ["1", "2", "4"]]
    assert outs[0][0] == 1 and outs[0] == outs[1] == outs[2]
    assert [r[0] for r in rows(outs[0][1])] == listed


@pytest.mark.parametrize("n", [2, 3, 7])
def test_shards_add_up_to_the_whole(many, n):
    d, _ = many
    env = {"VORALDIR": str(d)}
    _, whole, _ = run(["screen", "-q", "--files-from", "list"], cwd=d, env=env)
    parts = [run(["screen", "-q", "-j", "2", "--shard", f"{k}/{n}", "--files-from", "list"], cwd=d, env=env)[1]
             for k in range(1, n + 1)]
    assert all(p.startswith("input\t") for p in parts)
    assert parts[0] + "".join(p.split("\n", 1)[1] for p in parts[1:]) == whole


# --- CathDomall files -------------------------------------------------------------

CATH = """\
# The four lines CATH publishes as examples of the format
1chmA D02 F00  1  A    2 - A  156 -  1  A  157 - A  402 -
1cnsA D02 F00  2  A    1 - A   87 -  A  146 - A  243 -  1  A   88 - A  145 -
1amg0 D02 F01  1  0    1 - 0  360 -  1  0  362 - 0  417 -  0  361 - 0  361 - (1)
1bcmA D02 F02  1  A  257 - A  487 -  1  A  492 - A  559 -  A  488 - A  491 - (4)  A  560 - A  560 - (1)
# Chains of the bundled proteins, cut as the example domain files cut them
1hpvA D02 F00  2  A 1 - A 42 -  A 59 - A 99 -  1  A 43 - A 58 -
1hpvB D01 F00  1  B    1 - B   99 -
1ubiA D01 F00  4  A 1 - A 17 -  A 18 - A 34 -  A 35 - A 59 -  A 60 - A 76 -
1ubiA D02 F00  2  A 1 - A 30 -  A 50 - A 76 -  1  A 31 - A 49 -
1ubiA D02 F00  1  A 1 - A 30 -
1r19A D01 F00  1  A  277 - A  580 -
"""


def test_cath_domall_chains_get_rows_with_hand_worked_verdicts(tmp_path):
    cath = tmp_path / "CathDomall.txt"
    cath.write_text(CATH)
    status, out, err = run(["screen", "-q", "--dssp", str(EXAMPLES / "dssp"), "--cath-domall", str(cath)])
    got = rows(out)
    assert status == 1 and err == ""
    assert [r[:2] for r in got[:4]] == [["1chmA", "1chm"], ["1cnsA", "1cns"], ["1amg0", "1amg"],
                                        ["1bcmA", "1bcm"]]
    for r in got[:4]:  # parsed, but no DSSP file here for these proteins
        assert r[2:4] == ["ERROR", "ERROR"] and r[4].startswith(f"no DSSP file {r[1]}.dssp in ")
    assert got[4:] == [
        # host A 1-42 + 59-99 (42 + 41 = 83), insertion A 43-58 (16) at the gap's start: 5.19
        ["1hpvA", "1hpv", "FAIL", "PASS", "1hpvA02 (16 residues) in the gap of 1hpvA01 (83), ratio 5.19 > 1.6"],
        ["1hpvB", "1hpv", "PASS", "PASS", ""],
        # four abutting segments: one run for kesto, a lone domain of four for mirel
        ["1ubiA", "1ubi", "PASS", "FAIL", "1ubiA01 is the only domain, in 4 segments"],
        # host 30 + 27 = 57 against 19: 3.0
        ["1ubiA", "1ubi", "FAIL", "PASS", "1ubiA02 (19 residues) in the gap of 1ubiA01 (57), ratio 3.00 > 1.6"],
        # a second domain announced but missing: the line is malformed
        got[8],
        # 1r19 A 277-580 spans break lines; one domain, one segment
        ["1r19A", "1r19", "PASS", "PASS", ""],
    ]
    assert got[8][:4] == ["1ubiA", "1ubi", "ERROR", "ERROR"] and got[8][4].startswith("line 11:")
    # The reasons' numbers in their own columns, empty where they do not apply.
    numbers = [r[5:] for r in all_fields(out)]
    assert numbers[4] == ["1hpvA02", "16", "1hpvA01", "83", "5.1875", "", "2"]
    assert numbers[6] == ["", "", "", "", "", "4", "1"]
    assert numbers[7] == ["1ubiA02", "19", "1ubiA01", "57", "3", "", "2"]
    assert numbers[5] == [""] * 6 + ["1"]
    assert numbers[8] == [""] * 7  # a malformed line: no domains read


def test_cath_domall_shards_and_gzip(tmp_path):
    cath = tmp_path / "CathDomall.gz"
    cath.write_bytes(gzip.compress(CATH.encode()))
    args = ["screen", "-q", "--dssp", str(EXAMPLES / "dssp"), "--cath-domall", str(cath)]
    whole = run(args)[1]
    parts = [run(args + ["--shard", f"{k}/3"])[1] for k in (1, 2, 3)]
    assert len(rows(whole)) == 10
    assert parts[0] + "".join(p.split("\n", 1)[1] for p in parts[1:]) == whole
    status, out, err = run(["screen", *SEQ, "--cath-domall", str(tmp_path / "absent")])
    assert status == 2 and "absent" in err and out == ""  # no table header left behind


def test_max_input_size_bounds_domain_and_dssp_files(tmp_path):
    # 1hpv_flap.domains is 277 bytes, the DSSP file of 1hpv 31 kB: a cap between them
    # lets the domain file through and stops the DSSP file; a smaller one stops both.
    env = {"VORALDIR": str(EXAMPLES)}
    status, out, _ = run(["screen", "-q", "--max-input-size", "1K", "1hpv_flap.domains"], cwd=EXAMPLES, env=env)
    got = rows(out)[0]
    assert status == 1 and got[2:4] == ["ERROR", "ERROR"]
    assert "content larger than the input size cap of 1024 bytes" in got[4] and "1hpv.dssp" in got[4]
    status, out, _ = run(["screen", "-q", "--max-input-size", "100", "1hpv_flap.domains"], cwd=EXAMPLES, env=env)
    assert rows(out)[0][4] == "1hpv_flap.domains: content larger than the input size cap of 100 bytes"
    for size in ["0", "64M"]:
        status, out, _ = run(["screen", "-q", "--max-input-size", size, "1hpv_flap.domains"], cwd=EXAMPLES, env=env)
        assert status == 0 and rows(out)[0][2:4] == ["FAIL", "PASS"]
    for bad in ["", "1T", "-1", "1.5M", "99999999999999999999"]:
        status, out, err = run(["screen", "--max-input-size", bad, "1hpv_flap.domains"], cwd=EXAMPLES, env=env)
        assert (status, out) == (2, "") and "--max-input-size" in err
