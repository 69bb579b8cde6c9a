#!/bin/bash
# The desktop entry passes desktop-file-validate, and the manual page renders without a warning
# and describes every option --help lists and every output device.
# Usage: desktop_and_manual_test.sh PROGRAM DESKTOP_ENTRY MANUAL_PAGE
set -euo pipefail
program=$1
entry=$2
page=$3

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

problems=$(desktop-file-validate "$entry" 2>&1) || fail "desktop entry: $problems"
[ -z "$problems" ] || fail "desktop entry: $problems"
grep -qx 'Exec=corvantinelle %F' "$entry" || fail "the entry does not open files"
grep -q '^MimeType=.*audio/x-mod;' "$entry" || fail "the entry does not claim MOD files"

rendered=$(mktemp)
trap 'rm -f "$rendered"' EXIT
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 > "$rendered") || fail "man: $warnings"
[ -z "$warnings" ] || fail "man warnings: $warnings"

# Rendered again in plain ASCII and wide enough that no word is hyphenated at a line's end.
text=$(LC_ALL=C MANWIDTH=1000 man -l "$page" 2> /dev/null | tr -s ' ')
options=$("$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
for option in $options --out-rate; do
    [[ "$text" == *"$option"* ]] || fail "the manual page does not describe $option"
done
for device in "Sound Blaster" "Sound Blaster 2.0" "Sound Blaster Pro" "SB 16 ASP Mono" \
    "SB 16 ASP Stereo" "DAC on LPT" "Stereo DAC on LPT" "Stereo-In-One" "PC Speaker" "Adlib" \
    "SB + DAC on LPT" sb2 sbpro sb16-mono sb16-stereo lpt-stereo stereo-in-one speaker sb-lpt; do
    [[ "$text" == *"$device"* ]] || fail "the manual page does not name the device $device"
done
echo "desktop entry and manual page pass"
