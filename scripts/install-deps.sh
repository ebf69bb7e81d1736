#!/usr/bin/env bash
# Installs, on Debian 12 as root, whichever of the named packages are missing:
# one `apt-get update`, then one `apt-get install`, and nothing when all are there.
# A package named with an architecture (qt6-base-dev:arm64) first adds that
# architecture to dpkg, so that the update fetches its package lists.
set -euo pipefail
missing=()
for package in "$@"; do
    if [[ $package == *:* ]]; then
        arch=${package##*:}
        if [[ $arch != "$(dpkg --print-architecture)" ]] &&
            ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
            echo "Adding the architecture $arch"
            dpkg --add-architecture "$arch"
        fi
    fi
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
