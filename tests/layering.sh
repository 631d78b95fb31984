#!/bin/sh
# Which folder of the source tree may include which. Every quoted include whose first name is
# one of the folders below is checked against the including file's folder; SDL is included
# nowhere under the tree. Prints one line per fault, "file:line: why", and exits 1 if any.
#
#   platform   the engine and framework: nothing of the game. Inside it, render, audio and
#              engine stay below scene, io, nrbf and framework, and scene, io and nrbf
#              below framework.
#   core       platform
#   cards, menu, match, widgets   platform and core; none of the four includes another.
#
# The front-end module (app/frontend, beside SRC_DIR) includes the platform, its own folder
# and the module's interface FrontEnd.h, nothing else of the executable.
#
# Usage: layering.sh [SRC_DIR]   (default: the src/ beside this script's parent)
root=${1:-$(dirname "$0")/../src}
cd "$root" || exit 2
bad=0
if [ -d ../app/frontend ]; then
    (cd .. && find app/frontend -name '*.h' -o -name '*.cpp' | LC_ALL=C sort |
        xargs awk '
/^[ \t]*#[ \t]*include[ \t]*"/ {
    if (match($0, /"[^"]+"/) == 0) next
    path = substr($0, RSTART + 1, RLENGTH - 2)
    if (path ~ /^(platform|frontend)\// || path == "FrontEnd.h") next
    print FILENAME ":" FNR ": app/frontend may not include " path " (only the platform, its own folder and FrontEnd.h)"
    bad = 1
}
END { exit bad }') || bad=1
fi
find . -name '*.h' -o -name '*.hpp' -o -name '*.cpp' | sed 's|^\./||' | LC_ALL=C sort |
    xargs awk '
function allowed(from, sub_from, to, sub_to) {
    if (to == from) {
        if (from != "platform") return 1
        if (sub_from == "render" || sub_from == "audio" || sub_from == "engine")
            return sub_to == "render" || sub_to == "audio" || sub_to == "engine"
        if (sub_from == "scene" || sub_from == "io" || sub_from == "nrbf") return sub_to != "framework"
        return 1
    }
    if (to == "platform") return from != "platform"
    if (to == "core") return from == "cards" || from == "menu" || from == "match" || from == "widgets"
    return 0
}
BEGIN { known["platform"]; known["core"]; known["cards"]; known["menu"];
        known["match"]; known["widgets"]; bad = 0 }
FNR == 1 { n = split(FILENAME, parts, "/"); from = parts[1]; sub_from = (n > 2 ? parts[2] : "") }
/^[ \t]*#[ \t]*include/ {
    line = $0
    if (line ~ /[<"]SDL/) { print FILENAME ":" FNR ": game and platform code do not include SDL"; bad = 1; next }
    if (match(line, /"[^"]+"/) == 0) next
    path = substr(line, RSTART + 1, RLENGTH - 2)
    m = split(path, inc, "/")
    if (m < 2 || !(inc[1] in known)) next
    if (!allowed(from, sub_from, inc[1], inc[2])) {
        print FILENAME ":" FNR ": " (from == "platform" && sub_from != "" ? "platform/" sub_from : from) \
              " may not include " path
        bad = 1
    }
}
END { exit bad }' || bad=1
exit $bad
