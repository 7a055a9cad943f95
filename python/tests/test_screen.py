"""voral.screen gives kesto's and mirel's verdicts on the end-to-end screen cases."""

import json
import shutil
import subprocess
import threading
import time

import pytest

import voral
from conftest import CASES_DIR, SOURCE, program


def single_file_cases():
    """Case folders that run a screen on one domain file: (folder, screen, file)."""
    out = []
    for case in sorted(p for p in CASES_DIR.iterdir() if p.is_dir()):
        words = (case / "cmd").read_text().split()
        if len(words) == 2:
            out.append(pytest.param(case, words[0], words[1], id=case.name))
    return out


def run_like_the_case(case, tmp_path, monkeypatch):
    """A scratch copy of the case, the working folder and VORALDIR set as run_case.sh does."""
    work = tmp_path / "case"
    shutil.copytree(case, work)
    monkeypatch.chdir(work)
    value = (case / "voraldir").read_text().strip() if (case / "voraldir").exists() else str(work)
    if value == "unset":
        monkeypatch.delenv("VORALDIR", raising=False)
    else:
        monkeypatch.setenv("VORALDIR", value)
    return work


def screen_verdict(name, domain_file):
    """The five-character verdict the program writes last, or ERROR when it has none.
    Status 3 is a verdict over a boundary not in the DSSP numbering."""
    run = subprocess.run([program(name), domain_file], capture_output=True, text=True)
    verdict = run.stdout[-5:]
    has_verdict = run.returncode in (0, 3) and verdict in ("PASS ", "FAIL ")
    return verdict[:4] if has_verdict else "ERROR"


@pytest.mark.parametrize("case,name,domain_file", single_file_cases())
def test_verdict_equals_the_screen(case, name, domain_file, tmp_path, monkeypatch):
    run_like_the_case(case, tmp_path, monkeypatch)
    expected = screen_verdict(name, domain_file)
    # lenient: unmatched boundaries give the verdict the screens give.
    row = voral.screen(domain_file, lenient=True)
    got = getattr(row, name)
    if expected == "ERROR" and got == "NONE":
        expected = "NONE"  # mirel on a file without domains writes no verdict
    assert got == expected, row
    assert row.error == ("ERROR" in (row.kesto, row.mirel))
    if got in ("FAIL", "ERROR"):
        assert row.reason


def test_one_screen_only_and_where_dssp_files_are(tmp_path):
    examples = SOURCE / "examples"
    flap = examples / "1hpv_flap.domains"
    both = voral.screen(flap, dssp=examples / "dssp")
    assert (both.code, both.kesto, both.mirel) == ("1hpv", "FAIL", "PASS")
    assert voral.screen(flap, dssp=examples / "dssp", mirel=False)[2:4] == ("FAIL", "-")
    assert voral.screen(flap, dssp=examples / "dssp", kesto=False)[2:4] == ("-", "PASS")
    with pytest.raises(voral.Error, match="both False"):
        voral.screen(flap, dssp=examples / "dssp", kesto=False, mirel=False)
    missing = voral.screen(flap, dssp=tmp_path)
    assert missing.error and "1hpv" in missing.reason


def test_many_files_in_input_order_with_threads(tmp_path):
    examples = SOURCE / "examples"
    files = sorted(examples.glob("*.domains")) * 5 + [tmp_path / "missing.domains"]
    one_by_one = [voral.screen(f, dssp=examples / "dssp") for f in files]
    assert voral.screen_many(files, jobs=3, dssp=examples / "dssp") == one_by_one
    assert voral.screen_many([], jobs=2) == []
    assert one_by_one[-1].error and "missing.domains" in one_by_one[-1].reason
    # The lock is released: another Python thread runs while the workers do.
    ticks = []
    stop = threading.Event()

    def tick():
        while not stop.wait(0.001):
            ticks.append(time.perf_counter())

    ticker = threading.Thread(target=tick)
    ticker.start()
    t0 = time.perf_counter()
    voral.screen_many(files * 400, jobs=2, dssp=examples / "dssp")  # long enough to tick in, under load too
    t1 = time.perf_counter()
    stop.set()
    ticker.join()
    margin = (t1 - t0) / 4
    assert any(t0 + margin < t < t1 - margin for t in ticks)

def test_bad_arguments_raise_error():
    with pytest.raises(voral.Error, match="jobs"):
        voral.screen_many(["x"], jobs=-1)
    with pytest.raises(TypeError):
        voral.screen(42)


def test_bad_arguments_are_errors_or_type_errors(tmp_path):
    examples = SOURCE / "examples"
    for call in (voral.screen_many, voral.iter_screen):
        with pytest.raises(voral.Error, match="1024"):
            call(["x"], jobs=1025)  # the cap of `voral screen -j`, before any thread
        with pytest.raises(voral.Error, match="exclude each other"):
            call(["x"], dssp=examples / "dssp", dssp_dirs=examples / "dssp_files")
        with pytest.raises(TypeError, match="one path"):
            call("1ubi.domains")
        with pytest.raises(TypeError):
            call(42)
    with pytest.raises(voral.Error, match="exclude each other"):
        voral.screen(examples / "1ubi.domains", dssp=examples / "dssp", dssp_dirs=examples / "dssp_files")
    # A place for DSSP files that is not there is one error, as for `voral screen`.
    for where, says in [(dict(dssp=tmp_path / "absent"), "absent: no such directory"),
                        (dict(dssp=examples / "1ubi.domains"), "not a directory"),
                        (dict(dssp_dirs=tmp_path / "absent"), "absent: No such file"),
                        (dict(dssp_dirs=tmp_path), "a directory, not a directories file")]:
        for call in (voral.screen, voral.screen_many, voral.iter_screen, voral.screen_source):
            with pytest.raises(voral.Error, match=says):
                call([] if call in (voral.screen_many, voral.iter_screen) else examples / "1ubi.domains",
                     **where)
    with pytest.raises(TypeError, match="not int"):
        voral.screen_many([examples / "1ubi.domains", 42])
    with pytest.raises(TypeError):
        voral.screen(examples / "1ubi.domains", lenient="yes")
    with pytest.raises(voral.Error, match="window"):
        voral.iter_screen([], window=-1)


def test_the_numbers_of_a_fail_and_the_ratio_as_kesto_compared_it(tmp_path):
    examples = SOURCE / "examples"
    flap, pieces = voral.screen_many([examples / "1hpv_flap.domains", examples / "1ubi_pieces.domains"],
                                     dssp=examples / "dssp")
    assert flap[5:11] == ("1hpv-A2", 16, "1hpv-A1", 83, 83 / 16, None)
    assert pieces[5:11] == (None, None, None, None, None, 4)
    # An exact 8:5 fails: the single-precision quotient 1.6f is above the double 1.6,
    # and ratio is that float, so comparing it in Python agrees with the verdict.
    (tmp_path / "eight_five.domains").write_text(
        "pdb/1hpv.pdb 1hpv-1 { A 1 _ to A 4 _ A 10 _ to A 13 _ }\n"
        "pdb/1hpv.pdb 1hpv-2 { A 5 _ to A 9 _ }\n")
    shutil.copytree(examples / "pdb", tmp_path / "pdb")
    r = voral.screen(tmp_path / "eight_five.domains", dssp=examples / "dssp")
    assert (r.kesto, r.insertion_size, r.host_size) == ("FAIL", 5, 8), r
    assert r.ratio == 1.600000023841858 and r.ratio > 1.6
    assert "ratio 1.60000002 > 1.6 (8/5 in single precision)" in r.reason


def test_iter_screen_streams_in_input_order_reading_a_window_ahead():
    examples = SOURCE / "examples"
    files = sorted(examples.glob("*.domains")) * 7
    taken = []

    def paths():
        for f in files:
            taken.append(f)
            yield f

    rows = voral.iter_screen(paths(), jobs=2, window=4, dssp=examples / "dssp")
    assert taken == []  # nothing read before the first row is asked for
    first = next(rows)
    assert len(taken) == 4 and first == voral.screen(files[0], dssp=examples / "dssp")
    rest = list(rows)
    assert [first, *rest] == voral.screen_many(files, jobs=3, dssp=examples / "dssp")
    # screen_many takes a generator as well as a list.
    assert voral.screen_many((f for f in files), dssp=examples / "dssp") == [first, *rest]


CATH = """\
# A comment line
1hpvA D02 F00  2  A    1 - A   42 -  A   59 - A   99 -  1  A   43 - A   58 -
1hpvB D01 F00  1  B    1 - B   99 -
1ubiA D02 F00  2  A    1 - A   30 -  A   50 - A   76 -  1  A   31 - A   49 -
1ubiA D02 F00  2  A    1 - A   30 -
"""


def test_a_cathdomall_file_gives_the_rows_of_the_command(tmp_path):
    cath = tmp_path / "CathDomall.txt"
    cath.write_text(CATH)
    dssp = SOURCE / "examples" / "dssp"
    run = subprocess.run([program("cli"), "screen", "-q", "--format", "jsonl", "--dssp", str(dssp),
                          "--cath-domall", str(cath)], capture_output=True, text=True)
    assert run.returncode == 1 and run.stderr == ""  # the last line is malformed
    want = [voral.ScreenResult(**json.loads(line)) for line in run.stdout.splitlines()]
    assert [r.kesto for r in want] == ["FAIL", "PASS", "FAIL", "ERROR"]
    assert voral.screen_source(cath, dssp=dssp, jobs=2) == want
    assert voral.screen_source(cath, "cath-domall", dssp=dssp, kesto=False) == [
        r._replace(kesto="-", insertion=None, insertion_size=None, host=None, host_size=None,
                   ratio=None, reason="" if r.mirel == "PASS" else r.reason)
        for r in want]
    with pytest.raises(voral.Error, match="absent"):
        voral.screen_source(tmp_path / "absent")


def test_input_kinds_are_the_commands_and_screen_source_takes_each(tmp_path):
    kinds = voral.input_kinds()
    names = [k.name for k in kinds]
    assert {"domain-file", "files-from", "cath-domall"} <= set(names)
    help_text = subprocess.run([program("cli"), "screen", "--help"], capture_output=True, text=True).stdout
    for k in kinds:
        assert k.help and " ".join(k.help.split()[:3]) in " ".join(help_text.split())
    with pytest.raises(voral.Error, match="'cath-domall'") as e:
        voral.screen_source(tmp_path, "pdb")
    assert all(f"'{n}'" in str(e.value) for n in names)
    examples = SOURCE / "examples"
    files = [examples / "1hpv_flap.domains", examples / "1ubi_pieces.domains"]
    (tmp_path / "list").write_bytes(b"\0".join(str(f).encode() for f in files) + b"\0")
    listed = voral.screen_source(tmp_path / "list", "files-from", dssp=examples / "dssp",
                                 null_separated=True)
    assert listed == voral.screen_many(files, dssp=examples / "dssp")
    assert voral.screen_source(files[0], "domain-file", dssp=examples / "dssp") == listed[:1]
