#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when one is missing. Packages named as
# arguments are needed too (tools/fuzz.sh adds clang and libFuzzer).
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-svg-dev
  libqcustomplot-dev libqpdf-dev libpoppler-qt6-dev fonts-liberation
  libgtest-dev libgmock-dev libbenchmark-dev
  dpkg-dev file desktop-file-utils appstream libxml2-utils
  # Qt's own texts (dialog buttons, file dialogs, edit menus) in Dutch: qtbase_nl.qm.
  qt6-translations-l10n
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
  else
    echo "Ontbrekende pakketten: ${missing[*]} (installeer ze als root)" >&2
    exit 1
  fi
fi
echo "Pakketten installeren: ${missing[*]}" >&2
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
