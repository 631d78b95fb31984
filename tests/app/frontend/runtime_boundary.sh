#!/bin/sh
# One C++ runtime for all of the game's code in a process that loads the front-end module.
# The module passes strings, paths, shared pointers, virtual classes and exceptions to and from
# the executable, so it must use the very runtime the executable uses: the executable's own
# copy when it links the runtime in, the shared library otherwise. Several libraries under SDL
# need the shared runtime, so a windowed process maps it in any case; a module linked against
# it as well would hold a second exception state (an exception thrown on one side and caught
# on the other leaves both sides' count of exceptions in flight wrong), a second set of streams
# and locales.
#
#   runtime_boundary.sh FIGHTDECK MODULE WORKDIR
#
# Checked in the files (what the module links, and whether the executable exports every
# runtime name the module imports) and in a running game that loads the module for a
# screenshot, from the dynamic loader's own account of where each of its names went.
set -eu
exe=$(realpath "$1")
module=$(realpath "$2")
work=$(realpath -m "$3")
rm -rf "$work"
mkdir -p "$work/data"

fail() {
    echo "runtime boundary: $*" >&2
    exit 1
}
names() { sed 's/@.*//' | sort -u; }

# The shared runtime's names tell the runtime's from the game's.
runtime=$(ldd "$module" | awk '/libstdc\+\+\.so/ { print $3; exit }')
[ -n "$runtime" ] || runtime=$(/sbin/ldconfig -p | awk '/libstdc\+\+\.so\.6 / { print $NF; exit }')
[ -n "$runtime" ] || fail "cannot find the shared C++ runtime (ldd, ldconfig)"
nm -D --defined-only "$runtime" | awk '{ print $3 }' | names >"$work/runtime-names"
nm -D --undefined-only "$module" | awk '{ print $2 }' | names >"$work/module-imports"
comm -12 "$work/runtime-names" "$work/module-imports" >"$work/module-runtime"
[ -s "$work/module-runtime" ] || fail "$module imports nothing of the C++ runtime: nothing checked"
nm -D --defined-only "$exe" | awk '{ print $3 }' | names >"$work/exe-exports"

links_runtime() { readelf -d "$1" | grep -q 'NEEDED.*\[libstdc++\.so'; }
carries=0
links_runtime "$exe" || carries=1
if [ $carries = 1 ]; then
    # The executable has the runtime linked in.
    if links_runtime "$module"; then
        fail "$module links the shared C++ runtime while $exe carries its own: two runtimes"
    fi
    missing=$(comm -23 "$work/module-runtime" "$work/exe-exports" | tr '\n' ' ')
    [ -z "$missing" ] ||
        fail "$exe does not export these runtime names that $module imports: $missing"
fi

# A screenshot loads the module. Bound at load, every name is in the loader's account.
printf 'screenshot %s\n' "$work/shot.png" >"$work/shot.fds"
LD_BIND_NOW=1 LD_DEBUG=bindings LD_DEBUG_OUTPUT="$work/bindings" \
    "$exe" play --headless --data-dir "$work/data" --script "$work/shot.fds" >"$work/play.out" 2>&1 ||
    fail "the screenshot run failed: $(cat "$work/play.out")"
[ -s "$work/shot.png" ] || fail "the screenshot run wrote no picture"
cat "$work/bindings".* >"$work/bindings"

# For each runtime name the module binds: where the executable's own use of it went (its own
# definition, which it has of the runtime's data it uses even when it links the shared runtime,
# a copy everyone then uses; or its own binding), against where the module's went.
awk -v exe="$exe" -v module="$module" -v carries=$carries '
    FILENAME == ARGV[1] { runtime[$1] = 1; next }
    FILENAME == ARGV[2] { exported[$1] = 1; next }
    $2 == "binding" && $3 == "file" {
        name = $11
        gsub(/[`'"'"']/, "", name)
        if (!(name in runtime)) next
        if ($4 == exe) exe_to[name] = $7
        if ($4 == module) module_to[name] = $7
    }
    END {
        checked = 0
        for (name in module_to) {
            if ((name in exported) || carries) want = exe
            else if (name in exe_to) want = exe_to[name]
            else continue
            checked++
            if (module_to[name] != want) {
                printf "runtime boundary: the module binds %s to %s, the executable uses %s\n",
                    name, module_to[name], want > "/dev/stderr"
                bad++
            }
        }
        if (checked == 0) {
            print "runtime boundary: no binding of the module to compare" > "/dev/stderr"
            exit 1
        }
        if (bad) exit 1
        printf "runtime boundary: %d runtime names the module binds, all where the executable'"'"'s go\n", checked
    }' "$work/runtime-names" "$work/exe-exports" "$work/bindings"
