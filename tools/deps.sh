#!/usr/bin/env bash
# deps.sh GROUP...: makes sure the Debian packages that the named groups need are
# installed. Run as root, it installs what is missing (apt-get update first, and only
# then); run as anyone else, it prints the one apt-get line that would and stops with
# status 1. With everything there it says nothing. `deps.sh --list GROUP...` prints the
# packages and checks nothing. VORAL_SKIP_DEPS=1 skips the check (the tools come from
# elsewhere); on a system without dpkg it only says what a Debian machine would need.
#
# The one list of what the build needs: the Makefile's targets and .ci/run call this.
set -euo pipefail

# Each group's packages. A new group is one more entry here, and its name where the
# Makefile target or CI step that needs it calls this script.
declare -A packages=(
  # kesto and mirel, as `make demo` builds them, and the library they link: its structure
  # and mmCIF readers are gemmi's (header-only, over PEGTL)
  [demo]="cmake g++ make zlib1g-dev gemmi-dev tao-pegtl-dev"
  # the rest of the tree and its test suite: GoogleTest, the voral command (CLI11, and
  # jemalloc, which its static build links under -DVORAL_JEMALLOC=ON), ISA-L, whose
  # inflater the Python module reads gzip with (and whose igzip the command inflates
  # large files with in a child process), the
  # manual page check (groff), the installed-library checks (pkg-config), the command's
  # and the Python module's tests (pytest, Snakemake, and pandas, whose columns the module
  # screens), the module (pybind11, NumPy), and its package as pip and `python -m build`
  # make it in a virtual environment
  [test]="libgtest-dev libgmock-dev libcli11-dev libjemalloc-dev libisal-dev isal groff-base pkg-config
          python3 python3-pytest snakemake python3-pandas
          python3-dev python3-pybind11 pybind11-dev python3-numpy
          python3-venv python3-setuptools python3-wheel python3-build"
  # the report's tests: Debian's headless browser, and node with its npm (nodesource's
  # nodejs bundles npm; Debian's separate npm package conflicts with it)
  [browser]="chromium nodejs"
  # the fuzz targets: clang with its libFuzzer runtime
  [fuzz]="clang libclang-rt-14-dev"
  # tools/tidy.sh: clang-tidy over the modern folders, compiled as clang compiles them;
  # tools/format.sh: clang-format, the modern code's layout
  [tidy]="clang clang-tidy-14 clang-format"
  # the viewers and plots of screened rows: PyMOL, in which the tests run the viewer
  # scripts of `voral screen`, and matplotlib, which voral.plot_domains draws with
  [viewers]="pymol python3-matplotlib"
  # the other readers of the same files, which made reference data in tests/data and
  # which the benchmarks compare with
  [peers]="rasmol python3-biopython python3-gemmi"
)
groups=$(printf '%s\n' "${!packages[@]}" | sort | tr '\n' ' ')
groups=${groups% }

fail() {
  echo "deps.sh: $*" >&2
  exit 2
}

list=false
if [ "${1-}" = --list ]; then
  list=true
  shift
fi
[ $# -gt 0 ] || fail "usage: deps.sh [--list] GROUP... (groups: $groups)"

wanted=()
for group in "$@"; do
  [ -n "$group" ] && [ -n "${packages[$group]+set}" ] || fail "no group '$group' (groups: $groups)"
  read -r -d '' -a more <<< "${packages[$group]}" || true
  wanted+=("${more[@]}")
done
if $list; then
  echo "${wanted[*]}"
  exit 0
fi
[ "${VORAL_SKIP_DEPS:-}" = 1 ] && exit 0

if ! command -v dpkg > /dev/null; then
  echo "deps.sh: no dpkg here, so not checking; a Debian machine needs: ${wanted[*]}" >&2
  exit 0
fi

# Installed means dpkg's status says so: `dpkg -s` also succeeds for a package that was
# removed and left its configuration files behind. (Read whole, not through grep -q,
# which may end dpkg with a broken pipe.)
missing=()
for pkg in "${wanted[@]}"; do
  if [[ $'\n'$(dpkg -s "$pkg" 2> /dev/null)$'\n' != *$'\nStatus: install ok installed\n'* ]]; then
    case " ${missing[*]} " in *" $pkg "*) ;; *) missing+=("$pkg") ;; esac
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" != 0 ]; then
  {
    echo "deps.sh: missing Debian packages: ${missing[*]}"
    echo "Install them as root (or with sudo), then run make again:"
    echo "  apt-get install ${missing[*]}"
  } >&2
  exit 1
fi

echo "deps.sh: installing ${missing[*]}" >&2
apt-get update -qq || fail "apt-get update failed"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" ||
  fail "apt-get install ${missing[*]} failed"
