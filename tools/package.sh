#!/usr/bin/env bash
# Builds Quarvelix for release and writes the Debian package quarvelix_<versie>_<arch>.deb into
# build/package (or the folder given as the first argument).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$here/build/package}")"
"$here/tools/install-deps.sh"
build="$here/build/release"
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUARVELIX_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr "${launcher[@]}"
cmake --build "$build" -j2
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out/cpack")
mv "$out"/cpack/quarvelix_*.deb "$out/"
rm -rf "$out/cpack"
ls "$out"/quarvelix_*.deb
