#!/bin/sh
# Installs what is missing, builds, and makes the Debian package
# zantiro-scene-builder_<version>_amd64.deb in build/ (or BUILD_DIR); lintian checks it when
# it is installed. Install it with: sudo apt install ./build/zantiro-scene-builder_*.deb
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$@"
(cd "$build" && cpack -G DEB)
package=$(ls "$build"/zantiro-scene-builder_*.deb)
if command -v lintian >/dev/null 2>&1; then
    # Errors fail; warnings are shown.
    lintian --fail-on error "$package"
fi
echo "package: $package"
