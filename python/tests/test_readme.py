"""The README's Python example runs as written and prints what the README says."""

import os
import re
import subprocess
import sys

from conftest import SOURCE


def test_readme_python_example():
    readme = (SOURCE / "README.md").read_text()
    section = readme[readme.index("## Using the library from Python"):]
    code, output = re.search(r"```python\n(.*?)```.*?```text\n(.*?)```", section, re.S).groups()
    assert len(code.splitlines()) <= 10
    run = subprocess.run([sys.executable, "-c", code], cwd=SOURCE, env=os.environ,
                         capture_output=True, text=True)
    assert (run.returncode, run.stderr) == (0, "")
    assert run.stdout == output
