"""The Snakemake workflow of examples/workflow: shards screened and measured as separate
jobs and merged give the tables of one voral screen run and one voral measure run."""
import shutil
import subprocess

import pytest

from voral_run import EXAMPLES, SOURCE, VORAL, run

SNAKEMAKE = shutil.which("snakemake")


@pytest.mark.skipif(SNAKEMAKE is None, reason="snakemake is not installed")
def test_snakemake_shards_merge_into_one_runs_table(tmp_path):
    names = sorted(p.name for p in EXAMPLES.glob("*.domains"))
    listed = [str(EXAMPLES / names[i % len(names)]) for i in range(20)] + [str(tmp_path / "absent.domains")]
    (tmp_path / "files.txt").write_text("\n".join(listed) + "\n")
    dssp = str(EXAMPLES / "dssp")
    status, whole, _ = run(["screen", "-q", "--dssp", dssp, "--files-from", str(tmp_path / "files.txt")])
    assert status == 1  # the absent file is an ERROR row

    p = subprocess.run([SNAKEMAKE, "-s", str(SOURCE / "examples" / "workflow" / "Snakefile"), "--cores", "2",
                        "--directory", str(tmp_path / "run"), "--quiet",
                        "--config", f"list={tmp_path / 'files.txt'}", "shards=3", f"voral={VORAL}",
                        f"dssp={dssp}"],
                       capture_output=True, text=True, timeout=600)
    assert p.returncode == 0, p.stdout + p.stderr
    assert (tmp_path / "run" / "screen.tsv").read_text() == whole
    assert len(whole.splitlines()) == 22
    status, measured, _ = run(["measure", "-q", "--files-from", str(tmp_path / "files.txt")])
    assert status == 1  # the absent file's ERROR row
    assert (tmp_path / "run" / "measures.tsv").read_text() == measured
    assert len(measured.splitlines()) > 22  # a row per domain
