"""python_install_dir.py PREFIX: prints where, relative to PREFIX, a package installed
under PREFIX goes so that this interpreter finds it.

`cmake --install` runs it with the prefix of that install (not of the configure step), so
that `--prefix ~/.local` gives the user's site-packages, the Debian package's /usr gives
/usr/lib/python3/dist-packages and /usr/local Debian's /usr/local/lib/python3.X/dist-packages:
the folders of this interpreter's path (its user site included) that lie in a lib folder
right under the prefix, the first on the path first. A prefix none of them lies under
gets lib/python3.X/site-packages, where an interpreter or a virtual environment with that
prefix looks, and which PYTHONPATH can name.
"""

import os
import re
import site
import sys
import sysconfig


def real(path):
    return os.path.realpath(os.path.expanduser(path))


def searched_folders():
    """The package folders this interpreter looks in, its user site among them even
    before that folder exists (the site module leaves a missing one off the path)."""
    folders = [site.getusersitepackages()] + sys.path
    return [f for f in folders if os.path.isabs(f) and os.path.basename(f) in ("site-packages", "dist-packages")]


def install_dir(prefix, folders):
    """The folder of folders that lies in lib* right under prefix, relative to prefix;
    else the default scheme's folder under prefix."""
    prefix = real(prefix)
    for folder in folders:
        rel = os.path.relpath(real(folder), prefix)
        if re.fullmatch(r"lib(32|64|x32)?", rel.split(os.sep)[0]):
            return rel
    scheme = "posix_prefix" if os.name == "posix" else "nt"
    default = sysconfig.get_path("platlib", scheme, vars={"base": prefix, "platbase": prefix})
    return os.path.relpath(default, prefix)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: python_install_dir.py PREFIX")
    print(install_dir(sys.argv[1], searched_folders()))
