#!/usr/bin/env bash
# The reports of `voral screen --report` and `voral measure --report` in Debian's headless Chromium, driven by
# playwright-core (the exact version package-lock.json pins, installed by npm ci into WORK,
# never into the source tree, and no browser of its own). Without node or Chromium the
# test fails: `bash tools/deps.sh browser` installs them.
# usage: run.sh VORAL WORK
set -euo pipefail
voral=$(realpath "$1")
mkdir -p "$2"
work=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
chromium=${VORAL_CHROMIUM:-/usr/bin/chromium}

fail() {
  echo "browser tests: $*" >&2
  exit 1
}
command -v node > /dev/null || fail "no node here (bash tools/deps.sh browser installs nodejs)"
command -v npm > /dev/null || fail "no npm here (it comes with nodejs; bash tools/deps.sh browser)"
[ -x "$chromium" ] || fail "no Chromium at $chromium (bash tools/deps.sh browser installs chromium)"

mkdir -p "$work"
# npm ci again only when the lock changed; its cache stays in WORK so that a rerun is offline.
if ! cmp -s "$here/package-lock.json" "$work/installed.lock"; then
  cp "$here/package.json" "$here/package-lock.json" "$work/"
  (cd "$work" && npm ci --cache "$work/npm-cache" --prefer-offline --ignore-scripts --no-audit --no-fund \
    --loglevel=error) || fail "npm ci failed in $work"
  cp "$here/package-lock.json" "$work/installed.lock"
fi

VORAL="$voral" VORAL_TREE="$root" VORAL_BROWSER_WORK="$work" VORAL_CHROMIUM="$chromium" \
  exec node --test --test-concurrency=1 "$here"/*.test.mjs
