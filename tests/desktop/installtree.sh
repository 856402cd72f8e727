#!/bin/sh
# Installs the build into a scratch prefix and checks the tree a desktop reads: the program and
# its link, both plug-ins, the icon, the desktop entry, the file type, the metainfo, the manual
# and the udev rule under the prefix. The validators run where they are installed.
# Usage: installtree.sh BUILD_DIR
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for path in bin/sceneeditor lib/udev/rules.d/70-zantiro-halvorn.rules \
    share/applications/com.zantiro.SceneBuilder.desktop \
    share/mime/packages/zantiro-scene-builder.xml \
    share/metainfo/com.zantiro.SceneBuilder.metainfo.xml \
    share/man/man1/sceneeditor.1.gz share/icons/hicolor/256x256/apps/zantiro.png; do
    [ -e "$prefix/$path" ] || fail "$path is not installed"
done
[ -L "$prefix/bin/sceneeditor" ] || fail "bin/sceneeditor is no link"
plugins=$(dirname "$(readlink -f "$prefix/bin/sceneeditor")")/controllerPlugins
for plugin in libQuillonPlugin.so libVirtualHalvornPlugin.so; do
    [ -f "$plugins/$plugin" ] || fail "$plugin is not beside the program"
done
grep -qx "$prefix/bin/sceneeditor" "$build/install_manifest.txt" || fail "the link is not in the manifest"
# Nothing outside the prefix.
if grep -v "^$prefix/" "$build/install_manifest.txt"; then
    fail "installed outside the prefix"
fi
version=$("$prefix/bin/sceneeditor" --version) || fail "--version failed"
case $version in "sceneeditor "[0-9]*) ;; *) fail "--version said: $version" ;; esac

if command -v desktop-file-validate >/dev/null 2>&1; then
    out=$(desktop-file-validate "$prefix/share/applications/com.zantiro.SceneBuilder.desktop" 2>&1)
    [ -z "$out" ] || fail "desktop-file-validate: $out"
fi
if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate --no-net "$prefix/share/metainfo/com.zantiro.SceneBuilder.metainfo.xml" \
        || fail "appstreamcli validate"
fi
# A file manager asks shared-mime-info what a .zpr is: by its name and by its <Project> root.
if command -v update-mime-database >/dev/null 2>&1; then
    update-mime-database "$prefix/share/mime" >/dev/null 2>&1
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<Project>\n</Project>\n' > "$prefix/show.zpr"
    cp "$prefix/show.zpr" "$prefix/no-extension"
    for file in show.zpr no-extension; do
        type=$(XDG_DATA_DIRS="$prefix/share" XDG_DATA_HOME="$prefix/share" \
            gio info -a standard::content-type "$prefix/$file" 2>/dev/null \
            | sed -n 's/.*standard::content-type: //p')
        if command -v gio >/dev/null 2>&1; then
            [ "$type" = application/x-zantiro-project ] || fail "$file is '$type'"
        fi
    done
fi
echo "install tree: complete"
