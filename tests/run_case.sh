#!/usr/bin/env bash
# Runs one end-to-end screen case and compares what the screen wrote with the case's
# expectations. A case is a folder:
#   cmd          the screen and its arguments, e.g. "kesto domains" (words, no quoting)
#   stdout       expected standard output, byte for byte
#   stderr       expected standard error (absent: must be empty)
#   status       expected exit status (absent: 0)
#   voraldir     optional: the value of VORALDIR; absent: the case's own folder;
#                the word "unset" leaves the variable unset
#   stdin        optional: piped into the screen (through cat, so it is a pipe);
#                absent: standard input is /dev/null
#   stdout_to    optional: a path standard output is sent to instead (e.g. /dev/full);
#                nothing is captured from it then
#   merged       optional: expected output of a second run with standard error sent
#                to standard output, byte for byte (the order of the two streams)
# Every other file is data. The case runs in a scratch copy of its folder, so
# relative paths in domain and directories files resolve there; "@CASE@" in the
# expectations stands for that copy's path.
set -u
case_dir=$1 kesto=$2 mirel=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$case_dir"/. "$work"/
cd "$work" || exit 2

read -r -a words < cmd
case ${words[0]} in
  kesto) prog=$kesto ;;
  mirel) prog=$mirel ;;
  *) echo "unknown screen in cmd: ${words[0]}"; exit 2 ;;
esac

if [ -f voraldir ]; then
  value=$(cat voraldir)
  if [ "$value" = unset ]; then unset VORALDIR; else export VORALDIR=$value; fi
else
  export VORALDIR=$work
fi

out=actual.stdout
[ -f stdout_to ] && out=$(cat stdout_to)
if [ -f stdin ]; then
  cat stdin | "$prog" "${words[@]:1}" > "$out" 2> actual.stderr
else
  "$prog" "${words[@]:1}" > "$out" 2> actual.stderr < /dev/null
fi
echo $? > actual.status
[ "$out" = actual.stdout ] || : > actual.stdout

expect() { if [ -f "$1" ]; then sed "s|@CASE@|$work|g" "$1"; else printf '%s' "$2"; fi; }
fail=0
for what in stdout stderr status; do
  default=""; [ $what = status ] && default=$'0\n'
  if ! cmp -s <(expect $what "$default") actual.$what; then
    echo "--- $what differs (expected, then actual):"
    expect $what "$default" | od -c | head -20
    od -c actual.$what | head -20
    fail=1
  fi
done
if [ -f merged ]; then
  "$prog" "${words[@]:1}" > actual.merged 2>&1 < /dev/null
  if ! cmp -s <(expect merged "") actual.merged; then
    echo "--- merged output differs (expected, then actual):"
    expect merged "" | od -c | head -20
    od -c actual.merged | head -20
    fail=1
  fi
fi
exit $fail
