#!/usr/bin/env bash
# Builds Quarvelix when needed and starts it; arguments go to the program.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/install-deps.sh"
build="$here/build/release"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUARVELIX_TESTS=OFF >&2
fi
cmake --build "$build" --target quarvelix -j2 >&2
if [ $# -eq 0 ] && [ -f "$here/examples/demo0.vul" ]; then
  set -- "$here/examples/demo0.vul"
fi
exec "$build/bin/quarvelix" "$@"
