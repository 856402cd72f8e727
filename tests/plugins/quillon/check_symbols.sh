#!/bin/sh
# Usage: check_symbols.sh <QuillonPlugin library> <halvorn_emulator library>
set -eu
plugin=$1
emulator=$2
imported=$(nm -D --undefined-only "$plugin" | awk '$2 ~ /^hid_/ { print $2 }' | sort -u)
[ -n "$imported" ] || { echo "the plug-in imports no hid_* function"; exit 1; }
for symbol in $imported; do
    nm -D --defined-only "$emulator" | awk '{ print $3 }' | grep -qx "$symbol" \
        || { echo "the emulator does not define $symbol"; exit 1; }
done
exported=$(nm -D --defined-only "$plugin" | awk '$2 ~ /^[TDBW]$/ { print $3 }' | sort | tr '\n' ' ')
[ "$exported" = "getPluginInstance quillonSetSleepFunction " ] \
    || { echo "unexpected exports: $exported"; exit 1; }
echo "imports from the emulator: $(echo $imported | tr '\n' ' ')"
