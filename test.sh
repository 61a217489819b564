#!/usr/bin/env bash
# Builds Quarvelix with AddressSanitizer and UndefinedBehaviorSanitizer, with the tests and the
# benchmarks (built, not run); builds the Debian package for release and checks it; runs the
# README's Slurm and GNU parallel examples on a private single-node cluster; then runs
# every test, leak detection on, so that the test summary closes the output. A failure of any
# step fails the script.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/install-deps.sh"
build="$here/build/test"
# Also for the build: it lists the tests of every test executable.
export QT_QPA_PLATFORM=offscreen
export QUARVELIX_NO_OPEN=1
export LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DQUARVELIX_SANITIZE=ON -DQUARVELIX_TESTS=ON \
  -DQUARVELIX_BENCH=ON
cmake --build "$build" -j2

start=$SECONDS
package_status=0
{ "$here/tools/package.sh" "$here/build/package" &&
  "$here/tests/package/check_package.sh" "$here"/build/package/quarvelix_*.deb; } || package_status=$?
if [ "$package_status" -eq 0 ]; then
  echo "Pakket gebouwd en gecontroleerd in $((SECONDS - start)) s"
fi

cluster_status=0
"$here/tools/cluster_check.sh" "$build/bin/quarvelix" || cluster_status=$?

test_status=0
(cd "$build" && ctest --output-on-failure -j2) || test_status=$?

if [ "$package_status" -ne 0 ]; then
  echo "FOUT: het pakket is niet gebouwd of de controle faalde (zie hierboven)" >&2
  exit "$package_status"
fi
if [ "$cluster_status" -ne 0 ]; then
  echo "FOUT: de clustervoorbeelden uit README.md werken niet (zie hierboven)" >&2
  exit "$cluster_status"
fi
exit "$test_status"
