#!/usr/bin/env bash
# Builds Quorin in release mode (with Debian's hardening flags) and packs it
# as a Debian package: build/package/quorin_<version>_<arch>.deb,
# then checks it with lintian, where any error or warning fails the script.
#
#   scripts/package.sh                 for this machine (amd64)
#   scripts/package.sh --arch arm64    cross-built for arm64 Linux
#   apt-get install ./build/package/quorin_*.deb
#
# On Debian 12 as root; installs the build tools it needs first, but only
# when one is missing. The arm64 package is built with Debian's cross
# compiler against the arm64 libraries, and its Depends come from those.
set -euo pipefail
cd "$(dirname "$0")/.."

arch=$(dpkg --print-architecture)
case "${1:-}" in
    --arch) arch=${2:?"--arch needs an architecture: amd64 or arm64"} ;;
    "") ;;
    *) echo "usage: scripts/package.sh [--arch amd64|arm64]" >&2; exit 2 ;;
esac

# dpkg-dev brings dpkg-shlibdeps, which finds the minimum versions of the
# libraries the program links; lintian checks the package as Debian would.
packages=(cmake make dpkg-dev libboost-dev lintian)
toolchain=()
build=build/package-build
if [[ $arch == "$(dpkg --print-architecture)" ]]; then
    packages+=(g++ qt6-base-dev libgl-dev libjpeg62-turbo-dev libfontconfig-dev)
elif [[ $arch == arm64 ]]; then
    # The amd64 Qt supplies moc, rcc and uic.
    packages+=(g++-aarch64-linux-gnu qt6-base-dev qt6-base-dev:arm64 libgl-dev:arm64
               libjpeg62-turbo-dev:arm64 libfontconfig-dev:arm64)
    toolchain=(--toolchain cmake/aarch64-linux-gnu.cmake)
    build=build/package-build-arm64
else
    echo "package.sh: no build for the architecture $arch" >&2
    exit 2
fi
scripts/install-deps.sh "${packages[@]}"

out=build/package

cmake -S . -B "$build" "${toolchain[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DQUORIN_BUILD_TESTS=OFF -DQUORIN_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

# CPack keeps its staging tree next to the package; both stay in the build
# tree, and only the .deb goes to build/package.
rm -f "$build"/cpack/quorin_*.deb
cpack --config "$build/CPackConfig.cmake" -B "$build/cpack"
debs=("$build"/cpack/quorin_*.deb)
if ((${#debs[@]} != 1)); then
    echo "package.sh: expected one package from cpack, found: ${debs[*]}" >&2
    exit 1
fi
mkdir -p "$out"
rm -f "$out"/quorin_*_"$arch".deb
cp "${debs[0]}" "$out/"
deb="$out/$(basename "${debs[0]}")"

# The package must say the architecture it was built for, hold a program for
# that processor, and depend on the libraries of that architecture.
fail() { echo "package.sh: $deb: $*" >&2; exit 1; }
[[ $(dpkg-deb --field "$deb" Architecture) == "$arch" ]] ||
    fail "Architecture is $(dpkg-deb --field "$deb" Architecture), not $arch"
rm -rf "$build/deb-check"
dpkg-deb -x "$deb" "$build/deb-check"
machine=$(od -An -tu2 -j18 -N2 "$build/deb-check/usr/bin/quorin" | tr -d ' ')
case "$arch:$machine" in
    amd64:62 | arm64:183) ;;
    *) fail "usr/bin/quorin is for ELF machine $machine, not $arch" ;;
esac
depends=$(dpkg-deb --field "$deb" Depends)
for library in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo; do
    [[ ", $depends" == *", $library (>= "* ]] ||
        fail "Depends has no minimum version of $library: $depends"
done

# Debian's own check of the package. Informational tags are shown; an error
# or a warning fails the package. lintian reads the .deb as it is and needs
# no root, but warns when it runs as root: that line is left out.
echo
echo "lintian -I $deb"
lintian_status=0
lintian --display-info --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges is not recommended' >&2) ||
    lintian_status=$?
((lintian_status == 0)) || fail "lintian found errors or warnings (exit status $lintian_status)"

echo
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends
echo
echo "Built $deb"
echo "Install it with: apt-get install ./$deb"
