"""voral.screen gives kesto's and mirel's verdicts on the end-to-end screen cases."""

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
    voral.screen_many(files * 40, jobs=2, dssp=examples / "dssp")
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
