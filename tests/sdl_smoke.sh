#!/bin/sh
# Opens the real window under a virtual X server, takes a screenshot and quits with Esc.
set -eu
program=$1
module=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'wait 300\nscreenshot %s/window.png\nkey esc\n' "$dir" > "$dir/script"
here=$(cd "$(dirname "$0")" && pwd)
LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a "$program" --video sdl --script "$dir/script" "$module"
test -s "$dir/window.png"
