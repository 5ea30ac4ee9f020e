#!/bin/sh
# Checks the Debian package that `make package` made in BUILD_DIR: its control fields,
# the unpacked executable running a command, and the desktop entry, AppStream metainfo,
# MIME type and icon as the desktop's own tools read them.
# Usage: packaging/check-package.sh [BUILD_DIR]
set -eu

build=${1:-build}
app_id=org.glimbystudio.GlimbyStudio
mime_type=application/x-glimbystudio-project

fail() {
	echo "package check failed: $*" >&2
	exit 1
}
pass() { echo "package check: $*"; }

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
[ -n "$version" ] || fail "no package version in $build/CPackConfig.cmake"
deb=$(ls "$build"/glimbystudio_"$version"_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no glimbystudio_${version}_*.deb in $build (run make package)"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Control fields: the project's version, and dependencies computed from the executable.
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libwebkit2gtk-4.1-0 libgtk-3-0 libsqlite3-0 libc6; do
	echo "$depends" | grep -q "$library" || fail "Depends lacks $library: $depends"
done
pass "$(basename "$deb"): version $version, depends on $(echo "$depends" | tr ',' '\n' | wc -l) packages"

dpkg-deb -x "$deb" "$tmp/root"
root=$tmp/root
binary=$root/usr/bin/glimbystudio
[ -x "$binary" ] || fail "no executable usr/bin/glimbystudio"

# The unpacked executable answers a command without a window, in a home of its own.
mkdir -p "$tmp/home/Documents"
answer=$(env -i PATH=/usr/bin:/bin HOME="$tmp/home" "$binary" invoke default_projects_root) ||
	fail "glimbystudio invoke default_projects_root exited with $?"
[ "$answer" = "\"$tmp/home/Documents/Programming\"" ] || fail "default_projects_root answered $answer"
[ "$("$binary" --version)" = "GlimbyStudio $version" ] || fail "--version does not say $version"
pass "usr/bin/glimbystudio runs: invoke default_projects_root answered $answer"

desktop=$root/usr/share/applications/$app_id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate refused $app_id.desktop"
grep -qx 'Exec=glimbystudio %f' "$desktop" || fail "desktop entry does not run glimbystudio %f"
grep -qx "MimeType=$mime_type;" "$desktop" || fail "desktop entry does not name $mime_type"
grep -qx 'Categories=Development;IDE;' "$desktop" || fail "desktop entry is not in Development;IDE;"
pass "desktop entry validates"

metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refused $app_id.metainfo.xml"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo release is not $version"
pass "AppStream metainfo validates"

# The MIME package parses and maps *.glimby: shared-mime-info builds its database from it.
mime=$root/usr/share/mime
xmllint --noout "$mime/packages/$app_id.xml" || fail "MIME XML does not parse"
update-mime-database "$mime" >"$tmp/mime.log" 2>&1 || { cat "$tmp/mime.log" >&2; fail "update-mime-database refused the MIME package"; }
grep -qx "50:$mime_type:\*.glimby" "$mime/globs2" || fail "*.glimby is not mapped to $mime_type"
pass "MIME type maps *.glimby"

for icon in apps/$app_id.svg mimetypes/application-x-glimbystudio-project.svg; do
	xmllint --noout "$root/usr/share/icons/hicolor/scalable/$icon" || fail "icon $icon does not parse"
done
pass "icons parse"

installed_kib=$(dpkg-deb -f "$deb" Installed-Size)
pass "package $(du -k "$deb" | cut -f1) KiB, installed $installed_kib KiB"
