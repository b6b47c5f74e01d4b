#!/usr/bin/env bash
# Builds the Debian package: installs what is missing, builds into build/ and makes
# build/verbarium_<version>_<arch>.deb (both programs stripped), then checks it: its contents,
# and the programs run from a scratch root it is unpacked into. With --lint, lintian and
# appstreamcli look at it as well (installed when missing).
#   scripts/package.sh [--lint]
# Install it with: sudo apt install ./build/verbarium_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
lint=false
[ "${1:-}" = "--lint" ] && lint=true
scripts/setup.sh
build_dir="${VERBARIUM_BUILD_DIR:-build}"
(cd "$build_dir" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build_dir"/verbarium_*.deb | head -1)
echo "package: $deb"

# The smoke test: what the package holds, and the programs running from it.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch"
for file in usr/bin/verbarium usr/bin/verbarium-cli usr/share/applications/verbarium.desktop \
    usr/share/metainfo/io.github.verbarium.Verbarium.metainfo.xml \
    usr/share/man/man1/verbarium.1.gz usr/share/man/man1/verbarium-cli.1.gz \
    usr/share/bash-completion/completions/verbarium-cli \
    usr/share/zsh/vendor-completions/_verbarium-cli \
    usr/share/icons/hicolor/scalable/apps/verbarium.svg \
    usr/share/icons/hicolor/256x256/apps/verbarium.png usr/share/doc/verbarium/copyright; do
    [ -e "$scratch/$file" ] || { echo "package: $file is missing" >&2; exit 1; }
done
if file "$scratch/usr/bin/verbarium-cli" | grep -q "not stripped"; then
    echo "package: verbarium-cli is not stripped" >&2
    exit 1
fi
"$scratch/usr/bin/verbarium-cli" --version
"$scratch/usr/bin/verbarium" --version
echo "package: contents and programs checked"

if $lint; then
    missing=()
    for p in lintian appstream desktop-file-utils; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if ((${#missing[@]})); then
        sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
    lintian --allow-root "$deb"
    appstreamcli validate --no-net "$scratch/usr/share/metainfo/io.github.verbarium.Verbarium.metainfo.xml"
    desktop-file-validate "$scratch/usr/share/applications/verbarium.desktop"
    echo "package: lintian, appstreamcli and desktop-file-validate are content"
fi
