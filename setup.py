"""How pip and `python -m build` make the package voral (pyproject.toml says what it is).

The project's CMake builds the extension voral._voral and installs its component `python`
into the wheel's tree, so that the wheel holds what `cmake --install` installs. Everything
is built in VORAL_PYTHON_BUILD_DIR, else build-python/ at the top of the tree (the CMake
folder inside it is kept, so a second install compiles only what changed); the build
runs `--parallel` with pip's or build_ext's job count, else CMAKE_BUILD_PARALLEL_LEVEL,
else one job a core.
"""

import ast
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = Path(__file__).resolve().parent
BUILD = Path(os.environ.get("VORAL_PYTHON_BUILD_DIR") or SOURCE / "build-python").resolve()


def project_version():
    text = (SOURCE / "CMakeLists.txt").read_text()
    match = re.search(r"^project\(voral VERSION ([0-9.]+)", text, re.MULTILINE)
    if not match:
        raise RuntimeError("CMakeLists.txt names no version in project(voral VERSION ...)")
    return match.group(1)


def package_summary():
    """The first line of the package's docstring."""
    tree = ast.parse((SOURCE / "python" / "voral" / "__init__.py").read_text())
    return ast.get_docstring(tree).splitlines()[0].rstrip(".")


def run(command):
    print(" ".join(map(str, command)), flush=True)
    subprocess.run(list(map(str, command)), check=True)


class CMakeBuild(build_ext):
    """Builds voral._voral with CMake, for the interpreter that runs this."""

    def build_extension(self, ext):
        cmake = shutil.which(os.environ.get("CMAKE", "cmake"))
        if not cmake:
            raise RuntimeError("voral builds with CMake 3.25 or newer, and found none on PATH "
                               "(Debian: apt-get install cmake)")
        folder = BUILD / "cmake"
        configure = [cmake, "-S", SOURCE, "-B", folder, "-DCMAKE_BUILD_TYPE=Release",
                     "-DBUILD_SHARED_LIBS=OFF", "-DVORAL_TESTS=OFF", "-DVORAL_COMMAND=OFF",
                     "-DVORAL_PYTHON=ON", f"-DPython_EXECUTABLE={sys.executable}",
                     "-DVORAL_INSTALL_PYTHONDIR=."]
        try:  # pybind11 from pip has its CMake files inside the Python package
            import pybind11
            configure.append(f"-Dpybind11_DIR={pybind11.get_cmake_dir()}")
        except ImportError:
            pass
        run(configure)
        # CMake lays the package out only when it found Python with pybind11.
        if not (folder / "python" / "site" / "voral" / "__init__.py").exists():
            raise RuntimeError(f"CMake found no Python with pybind11 for {sys.executable} "
                               "(Debian: python3-dev python3-pybind11 pybind11-dev)")
        jobs = self.parallel or (None if "CMAKE_BUILD_PARALLEL_LEVEL" in os.environ else os.cpu_count())
        run([cmake, "--build", folder, "--target", "voral_python"]
            + (["--parallel", jobs] if jobs else []))
        run([cmake, "--install", folder, "--component", "python", "--prefix", self.build_lib])
        module = Path(self.get_ext_fullpath(ext.name))
        if not module.exists():
            raise RuntimeError(f"CMake built no {module.name}: a module for another Python "
                               f"than {sys.executable}?")


BUILD.mkdir(parents=True, exist_ok=True)
setup(
    version=project_version(),
    description=package_summary(),
    packages=[],  # the package's files come from CMake's install, with the extension
    ext_modules=[Extension("voral._voral", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    options={"build": {"build_base": str(BUILD)}, "egg_info": {"egg_base": str(BUILD)}},
    zip_safe=False,
)
