#!/usr/bin/env bash
# Validation against the VTT full-scale hall fire tests: calculates examples/vtt_hal.vul,
# draws model against measurement per test (docs/validation/vtt_proef_<n>.pdf and .png, with
# the program's own chart page), writes the comparison table (docs/validation/vergelijking.tsv
# and .md), puts that table into the chapter "Validatie" of docs/handleiding.md and rebuilds
# the help document. The PNGs and the table are committed; the manual's build takes them from
# docs/. Run after every change that moves the numbers (the validation test says so).
#   tools/validation.sh [BOUWMAP]     default: build/release (Release, without tests)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$here/build/release}")"
out="$here/docs/validation"
manual="$here/docs/handleiding.md"

if [ ! -f "$build/CMakeCache.txt" ]; then
  launcher=()
  command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUARVELIX_TESTS=OFF "${launcher[@]}"
fi
cmake --build "$build" -j2 --target quarvelix quarvelix_validatie

export QT_QPA_PLATFORM=offscreen QUARVELIX_NO_OPEN=1 ASAN_OPTIONS=detect_leaks=0
series="$(mktemp -d)"
trap 'rm -rf "$series"' EXIT
"$build/bin/quarvelix" --bereken "$here/examples/vtt_hal.vul" --uitvoer "$series" \
  --decimaalteken . >/dev/null
"$build/bin/quarvelix_validatie" "$here/examples/vtt_hal.vul" "$series" "$out/meting" "$out"

# The table between the two markers of the chapter is replaced by the new one.
begin='[//]: # (validatietabel: begin, tools/validation.sh vult de tabel hieronder)'
end='[//]: # (validatietabel: einde)'
grep -qF "$begin" "$manual" && grep -qF "$end" "$manual" || {
  echo "de markeringen van de validatietabel ontbreken in $manual" >&2
  exit 1
}
awk -v begin="$begin" -v end="$end" -v table="$out/vergelijking.md" '
  $0 == begin { print; print ""; while ((getline line < table) > 0) print line; print ""; skip = 1; next }
  $0 == end { skip = 0 }
  !skip { print }
' "$manual" >"$manual.nieuw"
mv "$manual.nieuw" "$manual"

cmake --build "$build" -j2 --target quarvelix_help
echo "figuren en tabel in $out; helpbestand: $build/bin/helpbestandquarvelix.pdf"
