#!/usr/bin/env bash
# Makes the pictures of docs/screenshots from the real program (offscreen, no display needed):
# the main window, a pick list, the fire type assistant, the room page, the chart page and two
# report pages of examples/demo0.vul. Run it after a change to a window or the report, then look at the
# pictures and commit them with the change.
#   tools/screenshots.sh [BUILDMAP]      (default: build/screenshots)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/screenshots}"

# An existing build folder (for instance the test build) is used as it is configured.
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target quarvelix_screenshots -j2 >/dev/null

# A fixed look: Dutch texts and number format, one style, no user settings.
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen QT_STYLE_OVERRIDE=Fusion
export ASAN_OPTIONS=detect_leaks=0 # a sanitizer build folder works too
XDG_CONFIG_HOME="$(mktemp -d)"
# Nor the user's recovery files: one would be offered in a dialog nobody answers.
XDG_STATE_HOME="$(mktemp -d)"
export XDG_CONFIG_HOME XDG_STATE_HOME
# The project's path and date show in the window and the report: fixed ones keep the pictures
# the same from one run to the next and from one machine to another.
work="${TMPDIR:-/tmp}/quarvelix-handleiding"
trap 'rm -rf "$XDG_CONFIG_HOME" "$XDG_STATE_HOME" "$work"' EXIT
rm -rf "$work"
mkdir -p "$work/Projecten"
cp "$root/examples/demo0.vul" "$work/Projecten/demo0.vul"
touch -d "2026-01-05 09:30:00" "$work/Projecten/demo0.vul"

mkdir -p "$root/docs/screenshots"
"$build/bin/quarvelix_screenshots" "$work/Projecten/demo0.vul" "$root/docs/screenshots"
