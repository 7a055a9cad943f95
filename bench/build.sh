# Sourced by the benchmark scripts: bench_build BUILD-DIR TARGET... configures a Release
# tree without tests once (BUILD-DIR empty: build-bench), builds the targets, and sets
# root (the source tree) and build (the tree's absolute path).
bench_build() {
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  build=${1:-$root/build-bench}
  shift
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORAL_TESTS=OFF -DVORAL_BENCH=ON > /dev/null
  fi
  cmake --build "$build" -j2 --target "$@" > /dev/null
  build=$(cd "$build" && pwd)
}
