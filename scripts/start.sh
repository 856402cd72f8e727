#!/bin/sh
# Installs what is missing, builds, and starts the Scene Builder.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "${BUILD_DIR:-$root/build}/bin/sceneeditor" "$@"
