#!/usr/bin/env bash
# Runs both screens over every domain description file of this folder, which is a
# complete VORALDIR: the directories file dssp_files, the DSSP files it points to and
# the PDB entries the domain files name.
set -u
build=${1:-build}
build=$(cd "$build" && pwd)
cd "$(dirname "$0")"
export VORALDIR=$PWD
for dom in *.domains; do
  echo "== $dom"
  for screen in kesto mirel; do
    printf '%s: ' "$screen"
    "$build/screens/$screen" "$dom"
    echo
  done
done
