"""Helpers for the voral command's end-to-end tests: where the programs are, running
them, and a scratch copy of the example data."""
import os
import shutil
import subprocess
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
EXAMPLES = SOURCE / "examples"
CASES = SOURCE / "tests" / "cases"
DATA = SOURCE / "tests" / "data"
VORAL = os.environ.get("VORAL", "voral")
KESTO = os.environ.get("KESTO", "kesto")
MIREL = os.environ.get("MIREL", "mirel")


def run(args, cwd=None, env=None, stdin=None, program=VORAL):
    """Runs program with args; returns (status, stdout, stderr) as text."""
    full_env = dict(os.environ)
    full_env.pop("VORALDIR", None)
    full_env.update(env or {})
    p = subprocess.run([program, *args], cwd=cwd, env=full_env, input=stdin,
                       capture_output=True, timeout=300)
    return p.returncode, p.stdout.decode(errors="replace"), p.stderr.decode(errors="replace")


HEADER = ["input", "code", "kesto", "mirel", "reason",
          "insertion", "insertion_size", "host", "host_size", "ratio", "segments", "domains"]


def rows(tsv):
    """The rows of tsv output (header checked and dropped) as lists of their first five
    fields, the verdicts and reason; every row has all the header's fields."""
    return [r[:5] for r in all_fields(tsv)]


def all_fields(tsv):
    """The rows of tsv output (header checked and dropped), every field."""
    lines = tsv.splitlines()
    assert lines[0].split("\t") == HEADER
    out = [line.split("\t") for line in lines[1:]]
    assert all(len(r) == len(HEADER) for r in out), out
    return out


def example_copy(tmp_path):
    """A scratch copy of the example VORALDIR (domain files, dssp/, pdb/, dssp_files)."""
    dest = tmp_path / "examples"
    shutil.copytree(EXAMPLES, dest)
    return dest
