#!/bin/bash
# Sets up, builds and runs the program: scripts/run.sh [options] [FILESPEC]
# Without a module it plays the bundled demo module.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=Release -DCORV_TESTS=OFF

# Options that take a value; every other word that does not start with "-" names modules.
value_options=" --video --script --render --device --rate --max-seconds --out-rate --solo --mute --card --audio --line-in "
has_file=no
expect_value=no
for word in "$@"; do
    if [ $expect_value = yes ]; then expect_value=no; continue; fi
    case "$word" in
        --*=*) ;;
        -*) [[ "$value_options" == *" $word "* ]] && expect_value=yes ;;
        *) has_file=yes ;;
    esac
done
if [ $has_file = no ]; then
    set -- "$@" "$root/build/assets/demo.mod"
fi
exec "$root/build/corvantinelle" "$@"
