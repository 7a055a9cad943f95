#!/usr/bin/env bash
# tools/deps.sh against stand-ins for dpkg, apt-get and id put first on PATH: what it finds
# missing, what it prints for a user, what it runs as root, and its statuses. No real
# package is looked up or installed.
# usage: deps_check.sh <tools/deps.sh>
set -uo pipefail
unset DEBIAN_FRONTEND VORAL_SKIP_DEPS
deps=$1
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
failures=0

# dpkg -s PKG: the status given for PKG in $fake/db ("pkg status words"), else unknown.
cat > "$fake/dpkg" <<'EOF'
#!/usr/bin/env bash
[ "$1" = -s ] || exit 9
line=$(grep -m1 "^$2 " "$FAKE/db") || { echo "dpkg-query: package '$2' is not installed" >&2; exit 1; }
printf 'Package: %s\nStatus: %s\nPriority: optional\n' "$2" "${line#* }"
EOF
# apt-get: logs its arguments; install fails when $FAKE/apt_fails exists.
cat > "$fake/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "apt-get $* (DEBIAN_FRONTEND=${DEBIAN_FRONTEND-})" >> "$FAKE/log"
[ "$1" = install ] && [ -e "$FAKE/apt_fails" ] && exit 100
exit 0
EOF
printf '#!/bin/sh\necho "$FAKE_UID"\n' > "$fake/id"
chmod +x "$fake/dpkg" "$fake/apt-get" "$fake/id"

all_installed() {
  for p in $(bash "$deps" --list demo test); do echo "$p install ok installed"; done
}

# check NAME UID DB-EDIT EXPECTED-STATUS EXPECTED-STDERR EXPECTED-LOG ARGS...
# DB-EDIT is a sed script applied to a database where every package is installed.
check() {
  local name=$1 uid=$2 edit=$3 status=$4 stderr=$5 log=$6
  shift 6
  all_installed | sed "$edit" > "$fake/db"
  rm -f "$fake/log"
  touch "$fake/log"
  local got_err got_status
  got_err=$(FAKE=$fake FAKE_UID=$uid PATH="$fake:$PATH" bash "$deps" "$@" 2>&1 > /dev/null)
  got_status=$?
  local got_log
  got_log=$(cat "$fake/log")
  if [ "$got_status" != "$status" ] || [ "$got_err" != "$stderr" ] || [ "$got_log" != "$log" ]; then
    echo "FAIL $name"
    echo "  status $got_status, wanted $status"
    echo "  stderr: $got_err"
    echo "  wanted: $stderr"
    echo "  apt-get: $got_log"
    echo "  wanted:  $log"
    failures=$((failures + 1))
  fi
}

missing_msg='deps.sh: missing Debian packages: cmake zlib1g-dev
Install them as root (or with sudo), then run make again:
  apt-get install cmake zlib1g-dev'
# cmake was removed but left its configuration files: dpkg -s still succeeds for it.
gone='/^cmake /s/ .*/ deinstall ok config-files/;/^zlib1g-dev /d'

check "all there, user" 1000 '' 0 '' '' demo test
check "all there, root: no apt-get, not even update" 0 '' 0 '' '' demo test
check "missing, user: the one line, nothing run" 1000 "$gone" 1 "$missing_msg" '' demo
check "missing, root: update, then install only the missing, once" 0 "$gone" 0 \
  'deps.sh: installing cmake zlib1g-dev' \
  'apt-get update -qq (DEBIAN_FRONTEND=)
apt-get install -y -qq cmake zlib1g-dev (DEBIAN_FRONTEND=noninteractive)' demo test demo
check "missing from another group only" 1000 '/^libcli11-dev /d' 0 '' '' demo
VORAL_SKIP_DEPS=1 check "skipped on request" 1000 "$gone" 0 '' '' demo
touch "$fake/apt_fails"
check "install fails" 0 "$gone" 2 'deps.sh: installing cmake zlib1g-dev
deps.sh: apt-get install cmake zlib1g-dev failed' \
  'apt-get update -qq (DEBIAN_FRONTEND=)
apt-get install -y -qq cmake zlib1g-dev (DEBIAN_FRONTEND=noninteractive)' demo
rm "$fake/apt_fails"
check "unknown group" 0 "$gone" 2 "deps.sh: no group 'nope' (groups: browser demo fuzz peers test tidy viewers)" '' demo nope
check "empty group name" 0 "$gone" 2 "deps.sh: no group '' (groups: browser demo fuzz peers test tidy viewers)" '' demo ""
check "no group" 0 '' 2 'deps.sh: usage: deps.sh [--list] GROUP... (groups: browser demo fuzz peers test tidy viewers)' ''

# Without dpkg (not Debian) it names the packages and lets the build go on.
mkdir "$fake/nodpkg"
ln -s "$(command -v sort)" "$(command -v tr)" "$fake/nodpkg/"
got=$(PATH="$fake/nodpkg" "$BASH" "$deps" demo 2>&1)
if [ $? != 0 ] || [ "$got" != "deps.sh: no dpkg here, so not checking; a Debian machine needs: cmake g++ make zlib1g-dev gemmi-dev tao-pegtl-dev" ]; then
  echo "FAIL no dpkg: $got"
  failures=$((failures + 1))
fi

exit $((failures > 0))
