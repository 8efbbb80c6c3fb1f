#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, when any is missing.
# Idempotent, and quiet when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format clang-14 libclang-rt-14-dev
  libsdl2-dev libxcb1-dev libxcb-shm0-dev libxcb-randr0-dev libxcb-xinerama0-dev
  libfreetype-dev libfontconfig-dev libpng-dev fonts-liberation fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  libxkbcommon-dev libxkbcommon-x11-dev xkb-data libxcb-xtest0-dev
  xvfb xdotool x11-apps x11-utils imagemagick
  x11-xserver-utils xserver-xephyr xserver-xorg-video-dummy openbox icewm
  man-db desktop-file-utils xautolock time
  libwayland-dev wayland-protocols sway swayidle wtype grim
  libjpeg62-turbo-dev libwebp-dev libexif-dev
  dpkg-dev debhelper lintian appstream libxml2-utils
  mate-screensaver-common gir1.2-matemenu-2.0 python3-gi
)

# sway refuses to run as root: the Wayland tests run it as this unprivileged user.
test_user=brindlemark-test
if [ "$(id -u)" -eq 0 ] && ! getent passwd "$test_user" >/dev/null; then
  useradd --system --no-create-home --shell /usr/sbin/nologin "$test_user"
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "bootstrap: installing ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=600 update -qq >/dev/null
$sudo apt-get install -o DPkg::Lock::Timeout=600 -y -qq --no-install-recommends "${missing[@]}" >/dev/null
