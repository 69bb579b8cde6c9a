#!/bin/sh
# Opens the real window under a virtual X server, takes a screenshot and quits with Esc.
set -eu
program=$1
module=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'wait 300\nscreenshot %s/window.png\nkey esc\n' "$dir" > "$dir/script"
# The X client libraries that SDL loads for the window keep allocations that the leak checker
# can only attribute to libraries already unloaded at exit; the program's own memory is checked
# by the headless tests, so leak checking is off for this one run.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
CORVANTINELLE_LOCK="$dir/instance.lock" SDL_AUDIODRIVER=dummy timeout 60 xvfb-run -a "$program" --video sdl --script "$dir/script" "$module"
test -s "$dir/window.png"
