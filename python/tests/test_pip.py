"""pip installs the package from the clone into a fresh virtual environment, and
`python -m build` makes a wheel that passes the module's tests there: offline, with the
build tools and NumPy from the system (environments made with --system-site-packages).

Both build in one folder of the build tree (VORAL_PYTHON_BUILD_DIR), kept between runs,
so that only the first run compiles the library."""

import os
import subprocess
import sys
from pathlib import Path

import pytest

from conftest import SOURCE, plain_env, voral_seen_by

TESTS = Path(__file__).resolve().parent


@pytest.fixture(scope="module")
def env():
    build = os.environ.get("VORAL_BUILD_DIR")
    if not build:
        pytest.skip("VORAL_BUILD_DIR is not set (run the tests through ctest)")
    jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or min(os.cpu_count() or 1, 6)
    return plain_env(VORAL_PYTHON_BUILD_DIR=Path(build) / "python" / "pip-build",
                     CMAKE_BUILD_PARALLEL_LEVEL=jobs, PIP_NO_INDEX=1,
                     PIP_DISABLE_PIP_VERSION_CHECK=1, PYTHONDONTWRITEBYTECODE=1)


def fresh_venv(path):
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", path], check=True)
    return path / "bin" / "python"


def run(command, env, cwd):
    done = subprocess.run(list(map(str, command)), env=env, cwd=cwd, capture_output=True, text=True)
    assert done.returncode == 0, done.stdout[-3000:] + done.stderr[-3000:]
    return done.stdout


def tree_state():
    """What git sees in the clone, ignored files too; None outside a clone."""
    try:
        return subprocess.run(["git", "-C", SOURCE, "status", "--porcelain", "--ignored"],
                              capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return None


def test_pip_install_from_the_clone(env, tmp_path):
    python = fresh_venv(tmp_path / "venv")
    before = tree_state()
    run([python, "-m", "pip", "install", "--no-build-isolation", SOURCE], env, tmp_path)
    assert tree_state() == before  # everything was built in the build folder
    init, residues = voral_seen_by(python, env, tmp_path)
    assert init.is_relative_to(tmp_path / "venv") and residues == 76
    metadata = run([python, "-c", "from importlib import metadata as m; "
                    "print(m.version('voral')); print(m.requires('voral'))"], env, tmp_path)
    version, requires = metadata.splitlines()
    assert version == os.environ["VORAL_VERSION"] and "'numpy'" in requires


def test_wheel_passes_the_module_tests(env, tmp_path):
    dist = tmp_path / "dist"
    run([sys.executable, "-m", "build", "--wheel", "--no-isolation", "--outdir", dist, SOURCE],
        env, tmp_path)
    [wheel] = dist.glob("*.whl")
    tag = f"cp{sys.version_info.major}{sys.version_info.minor}"
    assert wheel.name.startswith(f"voral-{os.environ['VORAL_VERSION']}-{tag}-{tag}-linux_")
    python = fresh_venv(tmp_path / "venv")
    run([python, "-m", "pip", "install", wheel], env, tmp_path)
    init, _ = voral_seen_by(python, env, tmp_path)
    assert init.is_relative_to(tmp_path / "venv")
    # The module's tests, but these two that install (they need the build tree's module).
    out = run([python, "-m", "pytest", "-q", "-p", "no:cacheprovider", TESTS,
               "--ignore", TESTS / "test_pip.py", "--ignore", TESTS / "test_install.py"],
              env, tmp_path)
    assert " passed" in out.splitlines()[-1] and "failed" not in out.splitlines()[-1]
