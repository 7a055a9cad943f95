"""What the module's tests share: where the sources are, and the C++ readers' results."""

import os
import subprocess
from pathlib import Path

import pytest

SOURCE = Path(os.environ.get("VORAL_SOURCE_DIR", Path(__file__).resolve().parents[2]))
DATA = SOURCE / "tests" / "data"


def cpp_reader(*args):
    """The lines voral_dump_readers prints for args, each split into words."""
    tool = os.environ.get("VORAL_DUMP_READERS")
    if not tool:
        pytest.skip("VORAL_DUMP_READERS is not set (run the tests through ctest)")
    out = subprocess.run([tool, *map(str, args)], check=True, capture_output=True, text=True)
    return [line.split() for line in out.stdout.splitlines()]


def program(name):
    """Path of kesto, mirel or cli (the voral command) in the build tree."""
    path = os.environ.get("VORAL_" + name.upper())
    if not path:
        pytest.skip(f"VORAL_{name.upper()} is not set (run the tests through ctest)")
    return path


CASES_DIR = SOURCE / "tests" / "cases"


def plain_env(**settings):
    """This environment less what would point an interpreter at another package folder
    than its own (PYTHONPATH and the like), with settings added."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("PYTHONPATH", "PYTHONHOME", "PYTHONUSERBASE", "PYTHONNOUSERSITE")}
    env.update({k: str(v) for k, v in settings.items()})
    return env


def voral_seen_by(python, env, cwd):
    """Where the interpreter python, run in cwd, imports voral from, and how many residues
    it reads from 1ubi.dssp with it."""
    code = ("import voral; print(voral.__file__); "
            f"print(len(voral.read_dssp({str(DATA / '1ubi.dssp')!r})))")
    run = subprocess.run([str(python), "-c", code], env=env, cwd=cwd, capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
    path, count = run.stdout.splitlines()
    return Path(path), int(count)
