"""The README's Python examples run as written and print what the README says."""

import os
import re
import subprocess
import sys

import pytest

from conftest import SOURCE

README = (SOURCE / "README.md").read_text()
# Each example: a python block, then the text block of what it prints.
EXAMPLES = re.findall(r"```python\n(.*?)```.*?```text\n(.*?)```", README, re.S)


def run(code):
    return subprocess.run([sys.executable, "-c", code], cwd=SOURCE, env=os.environ, capture_output=True, text=True)


def test_readme_python_example():
    section = README[README.index("## Using the library from Python"):]
    code, output = re.search(r"```python\n(.*?)```.*?```text\n(.*?)```", section, re.S).groups()
    assert len(code.splitlines()) <= 10
    p = run(code)
    assert (p.returncode, p.stderr) == (0, "")
    assert p.stdout == output


def test_readme_pandas_recipe_pairs_rows_by_label():
    pytest.importorskip("pandas")
    [(code, output)] = [e for e in EXAMPLES if "screen_chopping_many" in e[0]]
    assert ".join(voral.screen_chopping_many(" in code  # the recipe, not a positional join
    p = run(code)
    assert (p.returncode, p.stderr) == (0, "")
    assert p.stdout == output


def test_readme_measure_recipe_filters_on_the_frames_index():
    pytest.importorskip("pandas")
    [(code, output)] = [e for e in EXAMPLES if "voral.measure(" in e[0]]
    p = run(code)
    assert (p.returncode, p.stderr) == (0, "")
    assert p.stdout == output
