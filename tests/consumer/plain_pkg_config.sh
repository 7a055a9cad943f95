#!/usr/bin/env bash
# Builds consumer.cpp the way a user does by hand, with no build system and no --static:
#   c++ -std=c++20 consumer.cpp $(pkg-config --cflags --libs voral)
# then runs it with the remaining arguments. PKG_CONFIG_PATH names the installed tree.
# usage: plain_pkg_config.sh <c++ compiler> <output program> <consumer arguments>...
set -euo pipefail
cxx=$1 program=$2
shift 2
flags=$(pkg-config --cflags --libs voral)
mkdir -p "$(dirname "$program")"
# shellcheck disable=SC2086  # the flags are words, as on a command line
"$cxx" -std=c++20 ${CXXFLAGS:-} "$(dirname "$0")/consumer.cpp" $flags -o "$program"
"$program" "$@"
