"""What the package raises and says of itself: a file that cannot be opened is the OSError
open() raises for it and a voral.Error, a bad value a ValueError, and the version is the
project's wherever it is asked."""

import errno
import os
import pickle
import re
import subprocess

import pytest

import voral
from conftest import DATA, SOURCE, program

READERS = {
    "read_dssp": voral.read_dssp,
    "read_ca": voral.read_ca,
    "read_numbering": voral.read_numbering,
    "read_domains": voral.read_domains,
    "screen_source": voral.screen_source,
    "screen_choppings": lambda path: list(voral.screen_choppings(path)),
}


@pytest.mark.parametrize("reader", READERS.values(), ids=READERS.keys())
def test_a_file_that_cannot_be_opened_is_the_oserror_open_raises(reader, tmp_path):
    a_file = tmp_path / "plain"
    a_file.write_text("x\n")
    for path in (tmp_path / "absent", tmp_path, a_file / "below"):
        with pytest.raises(OSError) as opened:
            open(path).read()
        with pytest.raises(voral.FileError) as e:
            reader(path)
        assert type(e.value).__mro__[1:3] == (voral.FileError, voral.Error)
        assert isinstance(e.value, type(opened.value)) and type(opened.value) is not OSError
        assert (e.value.errno, e.value.strerror, e.value.filename) == \
            (opened.value.errno, os.strerror(opened.value.errno), str(path))
        assert str(e.value) == f"{path}: {os.strerror(opened.value.errno)}"
        again = pickle.loads(pickle.dumps(e.value))
        assert type(again) is type(e.value) and str(again) == str(e.value)


@pytest.mark.skipif(os.geteuid() == 0, reason="root opens a file of mode 000")
def test_a_file_that_may_not_be_read_is_a_permission_error(tmp_path):
    path = tmp_path / "closed.dssp"
    path.write_bytes((DATA / "1ubi.dssp").read_bytes())
    path.chmod(0)
    with pytest.raises(PermissionError) as e:
        voral.read_dssp(path)
    assert isinstance(e.value, voral.FileError) and e.value.errno == errno.EACCES


def test_a_file_name_that_is_not_utf8_keeps_its_bytes(tmp_path):
    name = os.fsdecode(bytes(tmp_path) + b"/caf\xe9")
    with pytest.raises(FileNotFoundError) as e:
        voral.read_dssp(name)
    assert e.value.filename == name and os.fsencode(e.value.filename).endswith(b"caf\xe9")
    assert str(e.value) == f"{tmp_path}/caf\\xe9: No such file or directory"


def test_a_file_that_opens_but_is_wrong_is_a_value_error_not_an_oserror(tmp_path):
    path = tmp_path / "empty.dssp"
    path.write_text("")
    with pytest.raises(ValueError) as e:
        voral.read_dssp(path)
    assert type(e.value) is voral.Error and not isinstance(e.value, OSError)


@pytest.mark.parametrize("call", [
    lambda: voral.screen_many([], jobs=-1),
    lambda: voral.iter_screen([], window=-1),
    lambda: voral.parse_chopping("1-10", style="nope"),
    lambda: voral.screen_chopping("1-10", nres=2.5),
    lambda: voral.screen_source(DATA / "1ubi.dssp", kind="nope"),
    lambda: voral.read_ca(DATA / "1ubi.pdb", chain="AB"),
])
def test_a_bad_argument_value_is_a_value_error(call):
    with pytest.raises(ValueError) as e:
        call()
    assert type(e.value) is voral.Error


def test_the_version_is_the_projects_everywhere():
    version = re.search(r"^project\(voral VERSION ([0-9.]+)", (SOURCE / "CMakeLists.txt").read_text(),
                        re.MULTILINE)[1]
    assert voral.__version__ == version  # the library's voral::version(), through the extension
    said = subprocess.run([program("cli"), "--version"], capture_output=True, text=True, check=True)
    assert said.stdout == f"voral {voral.__version__}\n"
