#!/usr/bin/env bash
# Installs, on Debian 12, whichever of the named packages are missing: one
# `apt-get update`, then one `apt-get install`, and nothing when all are there.
# A package named with an architecture (qt6-base-dev:arm64) first adds that
# architecture to dpkg, so that the update fetches its package lists.
# As root it installs directly; otherwise through sudo, and only when
# something is missing.
set -euo pipefail

as_root() {
    if [[ $(id -u) -eq 0 ]]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "install-deps.sh: needs root or sudo to run: $*" >&2
        exit 1
    fi
}

missing=()
for package in "$@"; do
    if [[ $package == *:* ]]; then
        arch=${package##*:}
        if [[ $arch != "$(dpkg --print-architecture)" ]] &&
            ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
            echo "Adding the architecture $arch"
            as_root dpkg --add-architecture "$arch"
        fi
    fi
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
