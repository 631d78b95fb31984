# The preamble the scripts that build and play the game share; source it, then call fd_build:
#   . "$(dirname "$0")/build.sh"
#   fd_build [--test] [PRESET [TARGET...]]
# It moves to the checkout's root (kept in $root), installs the missing Debian packages
# (scripts/deps, with --test what the tests need too), configures and builds PRESET (default
# release; TARGETs default to everything), and leaves the built game's path in $fightdeck.
# FD_JOBS caps the parallel jobs (default: every processor).
cd "$(dirname "$0")/.."
root=$(pwd)

fd_build() {
  if [ "${1:-}" = "--test" ]; then
    scripts/deps --test
    shift
  else
    scripts/deps
  fi
  fd_preset=${1:-release}
  [ $# -gt 0 ] && shift
  fd_jobs=${FD_JOBS:-$(nproc)}
  cmake --preset "$fd_preset" >/dev/null
  if [ $# -gt 0 ]; then
    for fd_target in "$@"; do set -- "$@" --target "$fd_target"; shift; done
  fi
  cmake --build --preset "$fd_preset" -j "$fd_jobs" "$@"
  fightdeck=$root/build/$fd_preset/app/fightdeck
}
