#!/bin/bash
# Formats every C++ source of the project with the style in .clang-format (braces included,
# which needs clang-format 15 or later: Debian's clang-format-19 is installed when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format-19 > /dev/null; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends clang-format-19
fi
git ls-files '*.cpp' '*.h' | xargs clang-format-19 -i
