#!/bin/sh
# Checks the Debian package DEB: check_package.sh DEB WORK_DIR
# Its file list, its dependencies, and lintian, which may report nothing at all.
set -eu
deb=$1
work=$2
fail() {
  echo "install test: $*" >&2
  exit 1
}

[ -f "$deb" ] || fail "no $deb"
dpkg-deb -c "$deb" >"$work/listing.txt"
awk '{print $6}' "$work/listing.txt" | sed 's|^\./||' >"$work/files.txt"
for f in usr/games/fightdeck usr/share/fightdeck/data/fighters.json \
  usr/share/fightdeck/assets/fonts/DejaVuSans.ttf usr/share/fightdeck/assets/fonts/DejaVuSans-Bold.ttf \
  usr/share/applications/fightdeck.desktop usr/share/icons/hicolor/128x128/apps/fightdeck.png \
  usr/share/metainfo/org.example.fightdeck.metainfo.xml \
  usr/share/man/man6/fightdeck.6.gz usr/share/doc/fightdeck/copyright \
  usr/share/doc/fightdeck/changelog.gz usr/lib/games/fightdeck/fightdeck_frontend.so; do
  grep -qx "$f" "$work/files.txt" || fail "the package lacks $f"
done
outside=$(grep -v -e '^$' -e '^usr/$' -e '^usr/games/' -e '^usr/share/' -e '^usr/lib/' "$work/files.txt" || true)
[ -z "$outside" ] || fail "the package holds files outside usr/games, usr/share and usr/lib: $outside"
grep -q 'assets/fonts/DejaVuSans.ttf -> \.\./\.\./\.\./fonts/truetype/dejavu/DejaVuSans.ttf' "$work/listing.txt" ||
  fail "the package ships a copy of the fonts instead of links to fonts-dejavu-core's"
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends" | grep -q libsdl2 || fail "no SDL2 dependency: $depends"
echo "$depends" | grep -q fonts-dejavu-core || fail "no dependency on fonts-dejavu-core: $depends"
if command -v lintian >/dev/null 2>&1; then
  lintian --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || true
  if grep -q '^[EW]:' "$work/lintian.txt"; then fail "lintian reports: $(cat "$work/lintian.txt")"; fi
elif [ -n "${FD_REQUIRE_PEER:-}" ]; then
  fail "lintian is missing"
fi
echo "package: $(du -k "$deb" | cut -f1) KiB; Depends: $depends"
