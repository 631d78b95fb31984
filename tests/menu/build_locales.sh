#!/bin/sh
# Builds every locale the C library ships, in UTF-8, into OUT (OUT/NAME.UTF-8), for
# LOCPATH=OUT. Only the time category the date tests read is kept, except for the locales
# named after OUT, which are kept whole so the game can run under them. A locale already
# built is kept, so a second run costs next to nothing. Runs FD_JOBS builds at once (default:
# all processors).
#   build_locales.sh OUT [WHOLE_LOCALE...]
set -eu
out=$1
shift
whole=" $* "
sources=/usr/share/i18n/locales
if ! command -v localedef >/dev/null 2>&1 || [ ! -d "$sources" ]; then
  echo "build_locales.sh: needs localedef and $sources (the Debian package locales)" >&2
  exit 1
fi
mkdir -p "$out"
jobs=${FD_JOBS:-$(getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)}

# A locale is a source with a time category and an identification (not the copy-only parts
# such as translit_* or iso14651_t1).
for f in "$sources"/*; do
  grep -q '^LC_TIME' "$f" && grep -q '^LC_IDENTIFICATION' "$f" && basename "$f"
done > "$out/.names"

# shellcheck disable=SC2016
xargs -P "$jobs" -n 1 sh -c '
  out=$0 whole=$1 name=$2
  case $name in
    *@*) dir="${name%%@*}.UTF-8@${name#*@}" ;;
    *) dir="$name.UTF-8" ;;
  esac
  keep=LC_TIME
  case $whole in *" $name "*) keep=LC_COLLATE ;; esac
  [ -f "$out/$dir/$keep" ] && exit 0
  tmp=$(mktemp -d "$out/.build.XXXXXX")
  # localedef exits 1 when it only warned; what counts is the time category it wrote.
  localedef -i "$name" -f UTF-8 "$tmp/all" >"$tmp/log" 2>&1 || true
  if [ ! -f "$tmp/all/LC_TIME" ]; then
    echo "build_locales.sh: $name did not build:" >&2
    cat "$tmp/log" >&2
    rm -rf "$tmp"
    exit 255
  fi
  if [ "$keep" = LC_TIME ]; then
    mkdir "$tmp/time"
    mv "$tmp/all/LC_TIME" "$tmp/time/LC_TIME"
    mv -T "$tmp/time" "$out/$dir" 2>/dev/null || true
  else
    rm -rf "$out/$dir"
    mv -T "$tmp/all" "$out/$dir" 2>/dev/null || true
  fi
  rm -rf "$tmp"
' "$out" "$whole" < "$out/.names"
echo "build_locales.sh: $(wc -l < "$out/.names") locales in $out"
