#!/bin/bash
# Sets up, builds and runs every test: the normal build, the address and undefined-behaviour
# sanitizer build, the thread sanitizer build, a short run of each fuzz target, and the Debian
# package tried on this machine.
set -euo pipefail
# The end-to-end tests play in real time beside another test on a shared machine; a test that
# fails is run once more, and both runs' output is kept in the log.
repeat=(--repeat until-pass:2)
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh

echo "== Build and test"
bash scripts/build.sh build-test -DCMAKE_BUILD_TYPE=Debug
ctest --test-dir build-test --output-on-failure -j 2 "${repeat[@]}"

echo "== Sanitizer build and test"
bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DCORV_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=suppressions="$root/tests/lsan.supp" \
    ctest --test-dir build-asan --output-on-failure -j 2 "${repeat[@]}"

echo "== Thread sanitizer build and test"
bash scripts/build.sh build-tsan -DCMAKE_BUILD_TYPE=Debug -DCORV_TSAN=ON
TSAN_OPTIONS="second_deadlock_stack=1 suppressions=$root/tests/tsan.supp" \
    ctest --test-dir build-tsan --output-on-failure -j 2 "${repeat[@]}"

echo "== Fuzz targets (${CORV_FUZZ_SECONDS:-30} s each)"
CC=clang CXX=clang++ bash scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=Debug \
    -DCORV_FUZZ=ON -DCORV_SANITIZE=ON -DCORV_TESTS=OFF
for target in build-fuzz/fuzz/*_fuzz; do
    name=$(basename "$target" _fuzz)
    corpus="build-fuzz/corpus-$name"
    mkdir -p "$corpus"
    # Seeds: the corpus kept in the tree (what longer runs found), and the demo module.
    cp -n fuzz/corpus/"$name"/* "$corpus/" 2>/dev/null || true
    cp -n build-fuzz/assets/demo.mod "$corpus/" 2>/dev/null || true
    "$target" -max_total_time="${CORV_FUZZ_SECONDS:-30}" -print_final_stats=0 "$corpus" \
        > "build-fuzz/$name.log" 2>&1 || { tail -n 40 "build-fuzz/$name.log"; exit 1; }
    echo "$name: no failures"
done

echo "== Debian package (built, checked by lintian, installed, run and purged)"
bash scripts/check_package.sh
