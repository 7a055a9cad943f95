"""cmake --install puts the package where the interpreter looks under the prefix, whole."""

import os
import subprocess
import sys

import pytest

from conftest import DATA


def test_installed_package_imports_and_reads(tmp_path):
    build, where = os.environ.get("VORAL_BUILD_DIR"), os.environ.get("VORAL_PYTHON_INSTALL_DIR")
    if not build or not where:
        pytest.skip("VORAL_BUILD_DIR is not set (run the tests through ctest)")
    cmake = os.environ.get("VORAL_CMAKE", "cmake")
    subprocess.run([cmake, "--install", build, "--component", "python", "--prefix", tmp_path],
                   check=True, capture_output=True)
    site = tmp_path / where
    assert {p.name for p in (site / "voral").iterdir()} >= {"__init__.py", "__init__.pyi", "py.typed"}
    code = ("import voral, sys; print(voral.__file__); "
            f"print(len(voral.read_dssp({str(DATA / '1ubi.dssp')!r})))")
    env = dict(os.environ, PYTHONPATH=str(site))
    run = subprocess.run([sys.executable, "-c", code], env=env, capture_output=True, text=True,
                         cwd=tmp_path)
    assert run.returncode == 0, run.stderr
    assert run.stdout.splitlines() == [str(site / "voral" / "__init__.py"), "76"]
