"""voral screen's outputs: -o and --report never destroy an input or each other, are put
in place whole (a run stopped by a signal leaves the old file or none), pipes and
descriptors are written in place, and --only chooses the table's rows."""
import os
import signal
import subprocess
import tempfile
import threading
import time
from pathlib import Path

import pytest

from voral_run import DATA, EXAMPLES, VORAL, example_copy, rows, run

TABLE = DATA / "choppings" / "dap_chopping_chainsaw.txt"  # five chains, one kesto FAIL
SEQ = ["--numbering", "sequential"]


@pytest.fixture
def work(tmp_path):
    """A folder holding a chopping table, a CathDomall file, domain files and a list."""
    d = example_copy(tmp_path)
    (d / "t.txt").write_bytes(TABLE.read_bytes())
    (d / "cath.txt").write_text("1ubiA D01 F00  1  A    1 - A   76 -\n")
    (d / "list").write_text("1hpv.domains\n1ubi.domains\n")
    os.symlink("t.txt", d / "link.txt")
    os.link(d / "t.txt", d / "hard.txt")
    return d


def listing(d):
    return sorted(p.name for p in d.iterdir())


CLASHES = [
    # (what, arguments, words of the message)
    ("-o is the table", ["--choppings", "t.txt", "-o", "t.txt"], "-o t.txt is the input t.txt"),
    ("--report is the table", ["--choppings", "t.txt", "--report", "t.txt"], "--report t.txt is the input t.txt"),
    ("-o is a link to the table", ["--choppings", "t.txt", "-o", "link.txt"], "-o link.txt is the input t.txt"),
    ("-o is a hard link of the table", ["--choppings", "hard.txt", "-o", "t.txt"], "-o t.txt is the input hard.txt"),
    ("-o is the CathDomall file", ["--cath-domall", "cath.txt", "-o", "cath.txt"], "is the input cath.txt"),
    ("-o is a domain file", ["1hpv.domains", "1ubi.domains", "-o", "1ubi.domains"], "is the input 1ubi.domains"),
    ("-o is the list", ["--files-from", "list", "-o", "list"], "-o list is the input list"),
    ("-o is a file the list names", ["--files-from", "list", "-o", "./1ubi.domains"],
     "-o ./1ubi.domains is the input 1ubi.domains, line 2 of list"),
    ("-o and --report are one file", ["--choppings", "t.txt", "-o", "out", "--report", "./out"],
     "-o out and --report ./out are one file"),
    ("-o and --report are one existing file", ["--choppings", "t.txt", "-o", "1r19.domains", "--report",
                                               "1r19.domains"], "are one file"),
    ("standard input is the table", ["--choppings", "-", "-o", "t.txt"], "-o t.txt is the input -"),
]


@pytest.mark.parametrize("what, args, says", CLASHES, ids=[c[0] for c in CLASHES])
def test_an_output_that_is_an_input_or_another_output_is_refused_before_anything_is_written(work, what, args, says):
    before = {p.name: p.read_bytes() for p in work.iterdir() if p.is_file()}
    with open(work / "t.txt", "rb") as table:
        p = subprocess.run([VORAL, "screen", *SEQ, *args], cwd=work, stdin=table, capture_output=True, timeout=60)
    err = p.stderr.decode()
    assert (p.returncode, p.stdout) == (2, b""), what
    assert says in err, err
    assert "usage: voral screen" in err
    assert {p.name: p.read_bytes() for p in work.iterdir() if p.is_file()} == before  # nothing new, nothing lost


def test_standard_output_appended_to_the_table_is_refused(work):
    with open(work / "t.txt", "ab") as out:
        p = subprocess.run([VORAL, "screen", *SEQ, "--choppings", "t.txt"], cwd=work, stdout=out,
                           stderr=subprocess.PIPE, timeout=60)
    assert p.returncode == 2 and "standard output is the input t.txt" in p.stderr.decode()
    assert (work / "t.txt").read_bytes() == TABLE.read_bytes()


def wait_for(condition, seconds=20):
    end = time.monotonic() + seconds
    while not condition():
        assert time.monotonic() < end, "timed out"
        time.sleep(0.02)


@pytest.mark.parametrize("sig", [signal.SIGTERM, signal.SIGINT, signal.SIGHUP])
@pytest.mark.parametrize("there_before", [True, False], ids=["replacing", "new"])
def test_a_run_stopped_by_a_signal_leaves_the_old_files_or_none(tmp_path, sig, there_before):
    out, report = tmp_path / "out.tsv", tmp_path / "r.html"
    if there_before:
        out.write_text("the old rows\n")
        report.write_text("the old report\n")
    p = subprocess.Popen([VORAL, "screen", "-q", *SEQ, "--choppings", "-", "-o", str(out), "--report", str(report)],
                         stdin=subprocess.PIPE, stderr=subprocess.PIPE)
    # The table comes in and its chains are screened, and its end does not come: the run
    # is under way, its temporary files beside the outputs, when the signal comes.
    p.stdin.write(TABLE.read_bytes() * 20)
    p.stdin.flush()
    wait_for(lambda: len(listing(tmp_path)) == (4 if there_before else 2))
    temporary = [n for n in listing(tmp_path) if n.startswith(".")]
    assert sorted(n.split(".")[1] for n in temporary) == ["out", "r"]
    time.sleep(0.2)
    p.send_signal(sig)
    p.wait(timeout=20)
    p.stdin.close()
    assert p.returncode == -sig
    if there_before:
        assert out.read_text() == "the old rows\n" and report.read_text() == "the old report\n"
    assert listing(tmp_path) == (["out.tsv", "r.html"] if there_before else [])


def test_a_finished_run_replaces_the_file_keeping_its_mode_and_its_link(work):
    (work / "rows.tsv").write_text("old\n")
    (work / "rows.tsv").chmod(0o640)
    os.symlink("rows.tsv", work / "rows-link.tsv")
    status, out, _ = run(["screen", "-q", *SEQ, "--choppings", "t.txt"], cwd=work)
    assert status == 0
    assert run(["screen", "-q", *SEQ, "--choppings", "t.txt", "-o", "rows-link.tsv"], cwd=work)[0] == 0
    assert (work / "rows-link.tsv").is_symlink() and (work / "rows.tsv").read_text() == out
    assert (work / "rows.tsv").stat().st_mode & 0o777 == 0o640
    assert not [n for n in listing(work) if n.startswith(".")]


def test_a_file_in_a_folder_that_takes_no_new_file_is_written_in_place():
    # Not as root, whom every folder takes: as the caller, or as nobody under root.
    as_user = {"user": 65534, "group": 65534, "extra_groups": []} if os.geteuid() == 0 else {}
    with tempfile.TemporaryDirectory() as scratch:
        d = Path(scratch) / "closed"
        d.mkdir()
        (d / "out.tsv").write_text("old\n")
        if as_user:
            os.chmod(scratch, 0o755)
            for p in [d, d / "out.tsv"]:
                os.chown(p, 65534, 65534)
        d.chmod(0o555)
        args = [VORAL, "screen", "-q", *SEQ, "--choppings", str(TABLE), "-o"]
        try:
            done = subprocess.run([*args, str(d / "out.tsv")], capture_output=True, timeout=60, **as_user)
            assert done.returncode == 0 and (d / "out.tsv").read_text() == run(args[1:-1])[1]
            done = subprocess.run([*args, str(d / "new.tsv")], capture_output=True, timeout=60, **as_user)
            assert done.returncode == 2 and b"new.tsv: Permission denied" in done.stderr
        finally:
            d.chmod(0o755)


def test_pipes_and_descriptors_are_written_in_place(tmp_path):
    expected = run(["screen", "-q", *SEQ, "--choppings", str(TABLE)])[1]
    fifo = tmp_path / "fifo"
    os.mkfifo(fifo)
    got = {}
    reader = threading.Thread(target=lambda: got.update(rows=fifo.read_text()))
    reader.start()
    assert run(["screen", "-q", *SEQ, "--choppings", str(TABLE), "-o", str(fifo)])[0] == 0
    reader.join(timeout=30)
    assert got["rows"] == expected and fifo.exists()
    status, out, _ = run(["screen", "-q", *SEQ, "--choppings", str(TABLE), "-o", "/dev/stdout"])
    assert (status, out) == (0, expected)
    # A shell's >> to standard output is appended to, not truncated.
    log = tmp_path / "log.tsv"
    log.write_text("earlier\n")
    with open(log, "ab") as to:
        subprocess.run([VORAL, "screen", "-q", *SEQ, "--choppings", str(TABLE), "-o", "/dev/stdout"], stdout=to,
                       check=True, timeout=60)
    assert log.read_text() == "earlier\n" + expected
    assert listing(tmp_path) == ["fifo", "log.tsv"]


def test_a_report_on_a_pipe_that_fails_leaves_the_pipe(tmp_path):
    fifo = tmp_path / "fifo"
    os.mkfifo(fifo)
    reader = threading.Thread(target=fifo.read_bytes)
    reader.start()
    status, _, err = run(["screen", *SEQ, "--report", str(fifo), "--cath-domall", str(tmp_path / "absent")])
    reader.join(timeout=30)
    assert status == 2 and "absent" in err and fifo.exists()


def test_a_table_that_stops_the_run_keeps_the_rows_before_it(tmp_path):
    # The rows before a line far too long are the run's, in -o as on standard output.
    table = tmp_path / "cath.txt"
    table.write_text("1ubiA D01 F00  1  A    1 - A   76 -\n" * 3 + "x" * (2 << 20) + "\n")
    to_stdout = run(["screen", "-q", "--dssp", str(EXAMPLES / "dssp"), "--cath-domall", str(table)])
    status, _, err = run(["screen", "-q", "--dssp", str(EXAMPLES / "dssp"), "--cath-domall", str(table),
                          "-o", str(tmp_path / "out.tsv")])
    assert status == to_stdout[0] == 2 and "line longer than" in err
    assert rows(to_stdout[1]) and (tmp_path / "out.tsv").read_text() == to_stdout[1]


# --- --only ----------------------------------------------------------------------------

ONLY = [
    # (--only, the inputs whose rows are written)
    ("fail", ["1hpv_flap.domains", "1ubi_pieces.domains"]),
    ("kesto-fail", ["1hpv_flap.domains"]),
    ("mirel-fail", ["1ubi_pieces.domains"]),
    ("error", ["missing.domains"]),
    ("error,fail", ["1hpv_flap.domains", "1ubi_pieces.domains", "missing.domains"]),
]
ONLY_INPUTS = ["1hpv.domains", "1hpv_flap.domains", "1ubi_pieces.domains", "missing.domains", "1ubi.domains"]


@pytest.mark.parametrize("only, written", ONLY, ids=[c[0] for c in ONLY])
def test_only_writes_those_rows_and_the_rest_counts_them_all(tmp_path, only, written):
    scripts = tmp_path / "scripts"
    env = {"VORALDIR": str(EXAMPLES)}
    status, out, err = run(["screen", "--only", only, "--viewer-scripts", str(scripts), "--report",
                            str(tmp_path / "r.html"), *ONLY_INPUTS], cwd=EXAMPLES, env=env)
    assert status == 1  # an ERROR row, shown or not
    assert [r[0] for r in rows(out)] == written
    assert "voral: 5 inputs in " in err and "kesto 3 PASS, 1 FAIL, 1 ERROR; mirel 3 PASS, 1 FAIL, 0 NONE, 1 ERROR" in err
    assert sorted(p.name for p in scripts.iterdir()) == ["1hpv_flap.cxc", "1hpv_flap.pml", "1ubi_pieces.cxc",
                                                         "1ubi_pieces.pml"]
    page = (tmp_path / "r.html").read_text()
    assert all(name in page for name in ONLY_INPUTS)
    jsonl = run(["screen", "-q", "--only", only, "--format", "jsonl", *ONLY_INPUTS], cwd=EXAMPLES, env=env)[1]
    assert [line.split('"')[3] for line in jsonl.splitlines()] == written


def test_only_with_no_row_of_its_kind_writes_the_header_and_a_bad_name_is_a_usage_error():
    env = {"VORALDIR": str(EXAMPLES)}
    status, out, _ = run(["screen", "-q", "--only", "error", "1hpv.domains"], cwd=EXAMPLES, env=env)
    assert status == 0 and rows(out) == []
    status, out, err = run(["screen", "--only", "fails", "1hpv.domains"], cwd=EXAMPLES, env=env)
    assert (status, out) == (2, "") and "--only wants fail, error, kesto-fail or mirel-fail" in err
