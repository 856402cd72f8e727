#!/bin/sh
# Installs the Debian/Ubuntu packages the project needs, when they are missing.
# Usage: scripts/install-deps.sh [--ci]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
list="$here/debian-packages.txt"

want_ci=no
[ "${1:-}" = "--ci" ] && want_ci=yes

packages=$(awk -v ci="$want_ci" '
    /^#/ || /^[[:space:]]*$/ { next }
    /^\[ci\]/ { section = "ci"; next }
    section == "ci" && ci != "yes" { next }
    { print $1 }' "$list")

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    sudo=""
else
    sudo="sudo"
fi
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
# shellcheck disable=SC2086
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
