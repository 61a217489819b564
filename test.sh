#!/usr/bin/env bash
# Builds Quarvelix with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test;
# then builds the Debian package for release and checks it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/install-deps.sh"
build="$here/build/test"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DQUARVELIX_SANITIZE=ON -DQUARVELIX_TESTS=ON
cmake --build "$build" -j2
export QT_QPA_PLATFORM=offscreen
export QUARVELIX_NO_OPEN=1
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$build" && ctest --output-on-failure -j2)

start=$SECONDS
"$here/tools/package.sh" "$here/build/package"
"$here/tests/package/check_package.sh" "$here"/build/package/quarvelix_*.deb
echo "Pakket gebouwd en gecontroleerd in $((SECONDS - start)) s"
