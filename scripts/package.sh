#!/usr/bin/env bash
# Builds the Debian package from the work tree (a copy of its files in build/package, so that
# dpkg-buildpackage writes nothing beside the tree), runs lintian on it (an error or a warning
# fails), unpacks it with dpkg -x and checks what it installs there: every program answers
# --version and the savers run headless, every desktop entry validates, every xscreensaver
# settings file parses and names an installed program and options it takes, every manual page
# renders without warnings, the metainfo validates, and mate-screensaver's menu lists both
# themes. Prints the package's files and lintian's full report (info and pedantic too).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build/package"
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
source="$out/brindlemark-$version"

rm -rf "$out"
mkdir -p "$source"
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
  xargs -0 tar -c --no-recursion -f - 2>/dev/null) | tar -x -C "$source"
(cd "$source" && DEB_BUILD_OPTIONS="parallel=$(nproc) nocheck" \
  dpkg-buildpackage -b -us -uc >"$out/build.log" 2>&1) || {
  tail -40 "$out/build.log"
  echo "package: dpkg-buildpackage failed; the whole log is $out/build.log" >&2
  exit 1
}
deb="$out/brindlemark_${version}_amd64.deb"
changes="$out/brindlemark_${version}_amd64.changes"
if grep -n 'warning:' "$out/build.log"; then
  echo "package: the build gave compiler warnings" >&2
  exit 1
fi

echo "== the package's files"
dpkg-deb -c "$deb" | awk '{print $6 ($7 ? " " $7 " " $8 : "")}'
echo "== lintian -I --pedantic"
lintian -I --pedantic --fail-on error,warning "$changes" | tee "$out/lintian.txt" || {
  echo "package: lintian found errors or warnings" >&2
  exit 1
}

tree="$out/unpacked"
dpkg -x "$deb" "$tree"
problems=0
problem() {
  echo "package: $*" >&2
  problems=$((problems + 1))
}

BINDIR="$tree/usr/bin" "$source/debian/tests/headless" || problem "the installed programs fail"

for entry in "$tree"/usr/share/applications/*.desktop "$tree"/usr/share/applications/*/*.desktop; do
  # Hints (a screensaver entry's category is no main category) are no fault.
  said=$(desktop-file-validate "$entry" 2>&1) || problem "$entry does not validate: $said"
  ! grep -E 'error:|warning:' <<<"$said" || problem "desktop-file-validate finds faults in $entry"
  program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -x "$tree$program" ] || problem "$entry starts $program, which the package lacks"
done

for config in "$tree"/usr/share/xscreensaver/config/*.xml; do
  xmllint --noout "$config" || problem "$config does not parse"
  program=$(xmllint --xpath 'string(/screensaver/@name)' "$config")
  [ -x "$tree/usr/bin/$program" ] || problem "$config names $program, which the package lacks"
  help=$("$tree/usr/bin/$program" --help)
  for option in $(xmllint --xpath '//@arg' "$config" | sed -n 's/.*arg="\(--[a-z-]*\).*/\1/p'); do
    [ "$option" = --root ] && continue
    grep -q -- "^  $option " <<<"$help" || problem "$config gives $option, which $program lacks"
  done
done

for page in "$tree"/usr/share/man/man*/*; do
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || problem "man --warnings $page: $warnings"
done

for metainfo in "$tree"/usr/share/metainfo/*.xml; do
  appstreamcli validate --no-net "$metainfo" >"$out/appstream.txt" 2>&1 ||
    problem "$metainfo does not validate: $(cat "$out/appstream.txt")"
done

# mate-screensaver lists its themes through this menu, and only those whose program is there
# (TryExec): the package's build installed into another prefix, with that prefix's share folder
# put in front of the system's in XDG_DATA_DIRS as the README advises, must list both savers.
if /usr/bin/python3 -c 'import gi; gi.require_version("MateMenu", "2.0")' 2>/dev/null &&
  [ -f /etc/xdg/menus/mate-screensavers.menu ]; then
  prefix="$out/prefix"
  cmake --install "$source/obj-x86_64-linux-gnu" --prefix "$prefix" >/dev/null
  themes=$(XDG_CURRENT_DESKTOP=MATE XDG_DATA_DIRS="$prefix/share:/usr/local/share:/usr/share" \
    /usr/bin/python3 "$root/scripts/mate_themes.py")
  for theme in screensavers-brindlemark.desktop screensavers-brindlemark-tessera.desktop; do
    grep -qx "$theme" <<<"$themes" || problem "mate-screensaver does not list $theme"
  done
else
  echo "package: mate-screensaver's menu is not installed: its themes are not checked" \
    "(scripts/bootstrap.sh installs mate-screensaver-common and gir1.2-matemenu-2.0)"
fi

[ "$problems" -eq 0 ] || exit 1
echo "package: $deb builds, is lintian clean and installs what it should"
