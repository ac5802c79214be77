#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing Morvek needs.
# Idempotent: only packages that are missing are installed.
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache pkg-config clang libclang-rt-14-dev lld
  qt6-base-dev qt6-base-dev-tools libqt6dbus6 libqt6printsupport6
  libjpeg62-turbo-dev libfreetype-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipafont-gothic fonts-ipafont-mincho
  poppler-utils xvfb xauth dbus
  qt6-translations-l10n xdg-utils desktop-file-utils
  python3-ezdxf librecad locales
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The suite runs under a decimal-comma number locale (scripts/test.sh), so
# that a number written or read through the C library's locale shows.
number_locale=de_DE.UTF-8
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "setup: generating the locale $number_locale"
  $SUDO localedef -i de_DE -c -f UTF-8 "$number_locale"
fi
