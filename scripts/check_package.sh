#!/bin/bash
# Builds the Debian package and tries it on this machine, as root: lintian, apt-get install, the
# installed program playing the installed demo module without a window, the desktop entry and
# icons in place, then apt-get purge and a check that the machine is left as it was.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
export DEBIAN_FRONTEND=noninteractive

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

if dpkg-query -W -f='${Status}' corvantinelle 2> /dev/null | grep -q "ok installed"; then
    fail "corvantinelle is installed already; remove it first (apt-get purge corvantinelle)"
fi
for tool in lintian desktop-file-validate; do
    command -v "$tool" > /dev/null ||
        apt-get install -y -qq --no-install-recommends lintian desktop-file-utils > /dev/null
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "== Package"
package=$(bash scripts/package.sh "$work")
echo "$package"

echo "== Lintian"
lintian --fail-on error --display-info "$package" | tee "$work/lintian.txt" ||
    fail "lintian found errors"

echo "== Install"
dpkg-query -W -f='${Package}\n' | sort > "$work/packages-before"
apt-get install -y -qq "$package" > "$work/install.log" 2>&1 || { cat "$work/install.log"; fail "apt-get install"; }
dpkg-query -W -f='${Package}\n' | sort > "$work/packages-installed"
dpkg -L corvantinelle | sort > "$work/files"

for file in /usr/bin/corvantinelle /usr/share/corvantinelle/corvantinelle.dat \
    /usr/share/corvantinelle/demo.mod /usr/share/applications/corvantinelle.desktop \
    /usr/share/icons/hicolor/scalable/apps/corvantinelle.svg /usr/share/man/man1/corvantinelle.1.gz \
    /usr/share/doc/corvantinelle/copyright /usr/share/doc/corvantinelle/changelog.Debian.gz; do
    [ -s "$file" ] || fail "$file is missing"
done
for size in 16 32 48 64 128 256; do
    [ -s "/usr/share/icons/hicolor/${size}x${size}/apps/corvantinelle.png" ] ||
        fail "the ${size}x${size} icon is missing"
done
desktop-file-validate /usr/share/applications/corvantinelle.desktop ||
    fail "the installed desktop entry"
[ "$(command -v corvantinelle)" = /usr/bin/corvantinelle ] || fail "corvantinelle is not on PATH"
[ "$(man -w corvantinelle)" = /usr/share/man/man1/corvantinelle.1.gz ] || fail "man does not find the page"

echo "== Run the installed program"
# Only the installed data file may supply the help pages: the user's data folders are empty.
printf 'wait 1500\nstate\nkey f1\nwait 3000\nstate\nkey esc\n' > "$work/script"
(cd "$work" && CORVANTINELLE_LOCK="$work/instance.lock" XDG_DATA_HOME="$work/no-data" \
    XDG_CONFIG_HOME="$work/config" corvantinelle --video headless --audio null \
    --script "$work/script" /usr/share/corvantinelle/demo.mod) > "$work/output" ||
    fail "the installed program ended with status $?"
playing=$(grep '^{' "$work/output" | sed -n 1p)
help=$(grep '^{' "$work/output" | sed -n 2p)
echo "$playing"
[[ "$playing" == *'"module":"demo.mod"'*'"playing":true'* ]] || fail "the demo module does not play"
[[ "$help" == *'"active_dialog":1,'* ]] || fail "F1 did not show the help pages"

echo "== Purge"
# What the installation brought besides the package goes again with it.
brought=$(comm -13 "$work/packages-before" "$work/packages-installed" | grep -vx corvantinelle || true)
apt-get purge -y -qq corvantinelle $brought > /dev/null
dpkg-query -W -f='${Package}\n' | sort > "$work/packages-after"
cmp -s "$work/packages-before" "$work/packages-after" ||
    fail "the installed packages differ: $(diff "$work/packages-before" "$work/packages-after")"
while read -r path; do
    [ -d "$path" ] && continue
    [ ! -e "$path" ] || fail "$path is left behind"
done < "$work/files"
for folder in /usr/share/corvantinelle /usr/share/doc/corvantinelle; do
    [ ! -e "$folder" ] || fail "$folder is left behind"
done
echo "package check passes"
