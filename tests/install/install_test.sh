#!/bin/bash
# Installs the build into temporary prefixes, as built and stripped, and runs each installed
# program without a window: it must find its help pages and play the installed demo module.
# The stripped one has lost the data it carried, so it must read the installed data file, and
# without that file anywhere it must say "Help file not found".
# Usage: install_test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake=$1
build=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# Only the prefix may supply the data: the user's and the system's data folders are empty.
export CORVANTINELLE_LOCK="$dir/instance.lock" XDG_CONFIG_HOME="$dir/config"
export XDG_DATA_HOME="$dir/no-user-data" XDG_DATA_DIRS="$dir/no-system-data"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

expect_installed_files() {
    local prefix=$1
    local files=(bin/corvantinelle share/corvantinelle/corvantinelle.dat
        share/corvantinelle/demo.mod share/applications/corvantinelle.desktop
        share/man/man1/corvantinelle.1 share/icons/hicolor/scalable/apps/corvantinelle.svg)
    for size in 16 32 48 64 128 256; do
        files+=("share/icons/hicolor/${size}x${size}/apps/corvantinelle.png")
    done
    for file in "${files[@]}"; do
        [ -s "$prefix/$file" ] || fail "$prefix/$file was not installed"
    done
    [ -x "$prefix/bin/corvantinelle" ] || fail "the installed program is not executable"
}

# Plays the installed demo module; after the start a state line, then F1 and another one. The
# waits are generous: the start-up and the Help window take longer under the sanitizers on a
# busy machine.
run_installed() {
    local prefix=$1
    printf 'wait 4000\nstate\nkey f1\nwait 4000\nstate\nkey esc\n' > "$dir/script"
    "$prefix/bin/corvantinelle" --video headless --audio null --script "$dir/script" \
        "$prefix/share/corvantinelle/demo.mod" > "$dir/output" 2> "$dir/errors" ||
        fail "$prefix/bin/corvantinelle ended with status $?: $(cat "$dir/errors")"
}

expect_playing_with_help() {
    local prefix=$1
    run_installed "$prefix"
    local first second
    first=$(grep '^{' "$dir/output" | sed -n 1p)
    second=$(grep '^{' "$dir/output" | sed -n 2p)
    [[ "$first" == *'"module":"'*'demo.mod"'* ]] || fail "no demo module in: $first"
    [[ "$first" == *'"playing":true'* ]] || fail "the demo module does not play: $first"
    [[ "$first" != *'"elapsed_ticks":0,'* ]] || fail "no time has passed: $first"
    [[ "$second" == *'"active_dialog":1,'* ]] || fail "F1 did not open the help pages: $second"
}

# As built: the program carries its data.
"$cmake" --install "$build" --prefix "$dir/plain" > /dev/null
expect_installed_files "$dir/plain"
expect_playing_with_help "$dir/plain"

# Stripped: the appended data is gone and the data file stands in.
"$cmake" --install "$build" --prefix "$dir/stripped" --strip > /dev/null
expect_installed_files "$dir/stripped"
! readelf -S "$dir/stripped/bin/corvantinelle" | grep -q '\.symtab' ||
    fail "the stripped install kept its symbols"
[ "$(stat -c %s "$dir/stripped/bin/corvantinelle")" -lt "$(stat -c %s "$dir/plain/bin/corvantinelle")" ] ||
    fail "the stripped program is not smaller"
expect_playing_with_help "$dir/stripped"

# Stripped, and no data file anywhere.
rm "$dir/stripped/share/corvantinelle/corvantinelle.dat"
run_installed "$dir/stripped"
grep -qx 'Help file not found' "$dir/output" || fail "no \"Help file not found\": $(cat "$dir/output")"
! grep -q '^{' "$dir/output" || fail "the program started without its help pages"
echo "installed layouts pass"
