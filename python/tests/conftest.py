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
