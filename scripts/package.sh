#!/bin/bash
# Builds the Debian package: scripts/package.sh [OUTPUT_FOLDER] writes
# corvantinelle_<version>-1_<arch>.deb (into the project folder by default) and prints its path.
# The version is the one the program reports (the CMake project version); the dependencies are
# what dpkg-shlibdeps finds the stripped program links.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
output="$(realpath "${1:-$root}")"
cd "$root"
bash scripts/setup.sh > /dev/null

build="$root/build-package"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Debian's optimisation flags and all its hardening, as a package built by dpkg-buildpackage with
# hardening=+all gets them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    bash scripts/build.sh "$build" -DCMAKE_BUILD_TYPE=None -DCORV_TESTS=OFF > "$work/build.log" 2>&1 ||
    { tail -n 40 "$work/build.log"; exit 1; }

upstream=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$upstream" ] || { echo "No project version in $build/CMakeCache.txt" >&2; exit 1; }
version="$upstream-1"
arch=$(dpkg --print-architecture)
maintainer="Corvantinelle developers <corvantinelle@example.org>"

# The folder layout of a Debian source tree, where dpkg-shlibdeps expects the package's files.
stage="$work/debian/corvantinelle"
DESTDIR="$stage" cmake --install "$build" --prefix /usr --strip > /dev/null
# As Debian's own packages are stripped: without the compiler's notes either.
strip --remove-section=.comment --remove-section=.note "$stage/usr/bin/corvantinelle"

# What Debian's policy asks of the files: compressed manual pages and changelog, the copyright.
gzip -9n "$stage/usr/share/man/man1/corvantinelle.1"
doc="$stage/usr/share/doc/corvantinelle"
mkdir -p "$doc"
cp packaging/debian/copyright "$doc/copyright"
mkdir -p "$stage/usr/share/lintian/overrides"
cp packaging/debian/lintian-overrides "$stage/usr/share/lintian/overrides/corvantinelle"
# The entry is dated by the last commit, so the same tree always gives the same changelog.
date=$(date -R -u -d "@$(git log -1 --format=%ct 2> /dev/null || date +%s)")
sed -e "s/@VERSION@/$version/" -e "s/@MAINTAINER@/$maintainer/" -e "s/@DATE@/$date/" \
    packaging/debian/changelog.in | gzip -9n > "$doc/changelog.Debian.gz"
find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$stage/usr/bin/corvantinelle"

# dpkg-shlibdeps reads the package's name from a source control file in the current folder, and
# finds the package's root by its DEBIAN folder.
mkdir -p "$stage/DEBIAN"
printf 'Source: corvantinelle\n\nPackage: corvantinelle\nArchitecture: any\n' > "$work/debian/control"
depends=$(cd "$work" && dpkg-shlibdeps -O -edebian/corvantinelle/usr/bin/corvantinelle |
    sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "dpkg-shlibdeps found no dependencies" >&2; exit 1; }

(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$stage/DEBIAN/md5sums"
cat > "$stage/DEBIAN/control" <<CONTROL
Package: corvantinelle
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f1)
Depends: $depends
Section: sound
Priority: optional
Description: four-channel MOD player with scopes, meters and a spectrum analyser
 Corvantinelle plays four-channel tracker modules (MOD files) on an emulated
 PC sound machine: a Sound Blaster of the chosen generation, printer-port DACs,
 the PC speaker or an FM chip, each heard the way that device would sound.
 .
 A 640-pixel, 16-colour screen shows four voice scopes, a scope of the whole
 mix, VU meters, a spectrum analyser and lights that pulse with the music. It
 can also play in a terminal, print a module's facts and render songs to WAV.
CONTROL
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"

package="$output/corvantinelle_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$package" > /dev/null
echo "$package"
