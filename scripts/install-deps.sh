#!/bin/sh
# Installs the Debian packages that building, running and testing need.
# Only packages that are missing are installed, so a second run is quick.
set -eu

PACKAGES="
build-essential
cmake
ninja-build
qtbase5-dev
qtbase5-dev-tools
libqt5svg5-dev
desktop-file-utils
appstream
xvfb
xauth
xdotool
xclip
libx11-dev
x11-utils
xcompmgr
fonts-wqy-microhei
fonts-dejavu-core
clang-format
pkg-config
libqt5sql5-sqlite
libsqlite3-dev
libxlsxwriter-dev
qttranslations5-l10n
python3
python3-openpyxl
libreoffice-calc-nogui
poppler-utils
sqlite3
postgresql
libpq-dev
libqt5sql5-psql
"

missing=""
if command -v dpkg-query >/dev/null 2>&1; then
    for p in $PACKAGES; do
        status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
        case "$status" in
            *"install ok installed"*) ;;
            *) missing="$missing $p" ;;
        esac
    done
else
    missing="$PACKAGES"
fi

[ -z "$(echo "$missing" | tr -d ' \n')" ] && exit 0

if ! command -v apt-get >/dev/null 2>&1; then
    echo "This system has no apt-get. Please install these packages (or their" >&2
    echo "equivalents) by hand, then run the command again:" >&2
    for p in $missing; do echo "  $p" >&2; done
    exit 1
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
        SUDO="sudo"
    else
        echo "Installing$missing needs root, and sudo is not available." >&2
        exit 1
    fi
fi

echo "Installing:$missing"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
