#!/usr/bin/env bash
# Checks a built Debian package: control fields, file list, and that the installed files work
# from their place under /usr.
#   tests/package/check_package.sh quarvelix_<versie>_<arch>.deb
set -euo pipefail
deb="${1:?pakket}"
here="$(cd "$(dirname "$0")/../.." && pwd)"
failures=0
fail() { echo "FOUT: $*" >&2; failures=$((failures + 1)); }

version="$(sed -n 's/^project(quarvelix VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")"
arch="$(dpkg --print-architecture)"
[ "$(basename "$deb")" = "quarvelix_${version}_${arch}.deb" ] || fail "bestandsnaam $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = quarvelix ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "geen Maintainer"
[ -n "$(field Description)" ] || fail "geen Description"
depends="$(field Depends)"
depends_names="$(tr ',' '\n' <<<"$depends" | awk '{print $1}')"
# Found by dpkg-shlibdeps, and the ones the program loads without linking them.
for dependency in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6gui6 fonts-liberation \
                  qt6-qpa-plugins qt6-translations-l10n; do
  grep -qxF "$dependency" <<<"$depends_names" || fail "Depends mist $dependency: $depends"
done
grep -q asan <<<"$depends" && fail "Depends noemt de sanitizer: $depends"

files="$(dpkg-deb -c "$deb" | awk '{print $NF}')"
for path in ./usr/bin/quarvelix \
            ./usr/share/quarvelix/helpbestandquarvelix.pdf \
            ./usr/share/applications/quarvelix.desktop \
            ./usr/share/icons/hicolor/scalable/apps/quarvelix.svg \
            ./usr/share/mime/packages/quarvelix.xml \
            ./usr/share/metainfo/nl.veltrano.quarvelix.metainfo.xml; do
  grep -qxF "$path" <<<"$files" || fail "ontbreekt: $path"
done
for example in "$here"/examples/*.vul; do
  path="./usr/share/quarvelix/examples/$(basename "$example")"
  grep -qxF "$path" <<<"$files" || fail "ontbreekt: $path"
done
outside="$(grep -v '^\./usr/' <<<"$files" | grep -vx '\./\|\./usr/' || true)"
[ -z "$outside" ] || fail "bestanden buiten /usr: $outside"

# The unpacked program calculates an installed example, and its desktop files validate.
unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
cp "$unpacked/usr/share/quarvelix/examples/demo0.vul" "$unpacked/demo0.vul"
QT_QPA_PLATFORM=offscreen "$unpacked/usr/bin/quarvelix" --bereken "$unpacked/demo0.vul" \
  --decimaalteken , --rapport "$unpacked/demo0.pdf" >/dev/null ||
  fail "het uitgepakte programma rekent demo0.vul niet"
[ -s "$unpacked/demo0.pdf" ] || fail "het uitgepakte programma schrijft geen rapport"
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$unpacked/usr/share/applications/quarvelix.desktop" ||
    fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --no-net "$unpacked/usr/share/metainfo/nl.veltrano.quarvelix.metainfo.xml" ||
    fail "appstreamcli validate"
fi
if command -v xmllint >/dev/null 2>&1; then
  xmllint --noout "$unpacked/usr/share/mime/packages/quarvelix.xml" || fail "MIME-bestand"
fi

if [ "$failures" -ne 0 ]; then
  echo "Pakketcontrole: $failures fout(en)" >&2
  exit 1
fi
echo "Pakketcontrole geslaagd: $(basename "$deb")"
