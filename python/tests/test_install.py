"""cmake --install puts the package, whole, where the Python of the prefix looks, and the
Debian package puts it where Debian's Python does and names what the module needs."""

import os
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

from conftest import plain_env, voral_seen_by


def build_dir():
    build = os.environ.get("VORAL_BUILD_DIR")
    if not build:
        pytest.skip("VORAL_BUILD_DIR is not set (run the tests through ctest)")
    return build


def tool_env(env=None):
    """env (else this one) for CMake's tools, which run uninstrumented in a sanitized build."""
    return {k: v for k, v in (env or os.environ).items() if k != "LD_PRELOAD"}


def install(prefix, env=None, destdir=None):
    env = tool_env(env)
    if destdir:
        env["DESTDIR"] = str(destdir)
    subprocess.run([os.environ.get("VORAL_CMAKE", "cmake"), "--install", build_dir(),
                    "--component", "python", "--prefix", str(prefix)],
                   check=True, capture_output=True, env=env)


def on_python_path(folder):
    """Whether this system's interpreter, as a user starts it, looks in folder."""
    run = subprocess.run([sys.executable, "-c", "import sys; print('\\n'.join(sys.path))"],
                         env=plain_env(), check=True, capture_output=True, text=True)
    return str(folder) in run.stdout.splitlines()


def test_user_prefix_is_the_users_site(tmp_path):
    # The README's `cmake --install build --prefix ~/.local`, for a user whose home is home.
    home = tmp_path / "home"
    env = plain_env(HOME=home)
    install(home / ".local", env)
    init, residues = voral_seen_by(sys.executable, env, tmp_path)
    assert init.is_relative_to(home / ".local")
    assert {p.name for p in init.parent.iterdir()} >= {"__init__.py", "__init__.pyi", "py.typed"}
    assert residues == 76


def test_virtual_environment_prefix(tmp_path):
    venv = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--without-pip", "--system-site-packages", venv],
                   check=True)
    install(venv)
    init, residues = voral_seen_by(venv / "bin" / "python", plain_env(), tmp_path)
    assert init.is_relative_to(venv) and residues == 76


def test_system_prefix_is_on_the_system_path(tmp_path):
    install("/usr/local", destdir=tmp_path)
    [init] = (tmp_path / "usr" / "local").rglob("voral/__init__.py")
    assert on_python_path("/" / init.parent.parent.relative_to(tmp_path))


def test_debian_package(tmp_path):
    if not shutil.which("dpkg-deb"):
        pytest.skip("no dpkg-deb")
    cpack = Path(os.environ.get("VORAL_CMAKE", "cmake")).with_name("cpack")
    subprocess.run([cpack, "-G", "DEB", "-B", tmp_path, "--config",
                    Path(build_dir()) / "CPackConfig.cmake"], check=True, capture_output=True,
                   env=tool_env())
    [deb] = tmp_path.glob("*.deb")
    depends = subprocess.run(["dpkg-deb", "-f", deb, "Depends"], check=True, capture_output=True,
                             text=True).stdout.strip().split(", ")
    major, minor = sys.version_info[:2]
    assert {"python3-numpy", f"python3 (>= {major}.{minor})", f"python3 (<< {major}.{minor + 1})"} <= set(depends)
    root = tmp_path / "root"
    subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
    [init] = root.rglob("voral/__init__.py")
    site = init.parent.parent
    assert on_python_path("/" / site.relative_to(root))
    found, residues = voral_seen_by(sys.executable, plain_env(PYTHONPATH=site), tmp_path)
    assert (found, residues) == (init, 76)
