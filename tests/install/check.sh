#!/bin/sh
# Checks of an installed course, on what stage.sh left in WORK_DIR:
#   check.sh files|desktop|manual|command-line|package|lintian|dpkg|uninstall WORK_DIR [INSTALL_TESTS]
# Each prints what it compares and fails (status 1) on the first difference.
# INSTALL_TESTS is tavolin_install_tests, which dpkg runs on the package.
set -eu
check=$1
work_dir=$2
install_tests=${3:-}
readme=$(dirname "$0")/../../README.md
build_dir=$work_dir/build
stage_dir=$work_dir/stage
prefix=$stage_dir/usr/local

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# The course's programs: every program the release build made (its bin/
# holds nothing else), whatever the course manifest lists.
course_programs() {
  for file in "$build_dir"/bin/*; do
    [ -f "$file" ] && [ -x "$file" ] && basename "$file"
  done
  return 0
}

# Every file an install under PREFIX must hold, relative to PREFIX.
expected_files() {
  for program in $(course_programs); do
    if [ "$program" = tavolin ]; then
      echo bin/tavolin
    else
      echo "libexec/tavoline/$program"
    fi
  done
  cat <<'LIST'
share/applications/de.tavoline.tavolin.desktop
share/icons/hicolor/128x128/apps/tavolin.png
share/icons/hicolor/16x16/apps/tavolin.png
share/icons/hicolor/24x24/apps/tavolin.png
share/icons/hicolor/256x256/apps/tavolin.png
share/icons/hicolor/32x32/apps/tavolin.png
share/icons/hicolor/48x48/apps/tavolin.png
share/icons/hicolor/64x64/apps/tavolin.png
share/doc/tavoline/README.md
share/doc/tavoline/changelog.gz
share/doc/tavoline/copyright
share/icons/hicolor/scalable/apps/tavolin.svg
share/lintian/overrides/tavoline
share/man/en/man1/tavolin.1.gz
share/man/man1/tavolin.1.gz
share/metainfo/de.tavoline.tavolin.metainfo.xml
LIST
}

same_lists() {  # what, expected file, actual file
  if ! diff -u "$2" "$3"; then fail "$1 differ (- expected, + found)"; fi
}

the_package() {
  set -- "$build_dir"/tavoline_*.deb
  [ -f "$1" ] || fail "no package in $build_dir"
  echo "$1"
}

case $check in
files)
  [ -x "$prefix/bin/tavolin" ] || fail "no $prefix/bin/tavolin"
  expected_files | sort >"$work_dir/expected-files"
  (cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort) >"$work_dir/installed-files"
  same_lists "installed files" "$work_dir/expected-files" "$work_dir/installed-files"
  # Nothing outside PREFIX.
  outside=$(cd "$stage_dir" && find . ! -type d | grep -v '^\./usr/local/' || true)
  [ -z "$outside" ] || fail "files outside the prefix: $outside"
  for program in $(course_programs); do
    file=$prefix/bin/$program
    if [ "$program" != tavolin ]; then file=$prefix/libexec/tavoline/$program; fi
    [ -x "$file" ] || fail "$file is not executable"
    # The course programs start one another all the time and are linked
    # statically; only the display links shared libraries.
    if [ "$program" != tavolin-display ]; then
      needed=$(objdump -p "$file" | awk '$1 == "NEEDED" { print $2 }')
      [ -z "$needed" ] || fail "$program is not linked statically; it needs: $needed"
    fi
  done
  for file in $(expected_files | grep '^share/'); do
    if [ -x "$prefix/$file" ]; then fail "$file is executable"; fi
  done
  echo "$(wc -l <"$work_dir/installed-files") files, as expected"
  ;;
desktop)
  desktop-file-validate "$prefix/share/applications/de.tavoline.tavolin.desktop"
  appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/de.tavoline.tavolin.metainfo.xml"
  entry=$prefix/share/applications/de.tavoline.tavolin.desktop
  grep -q '^Name\[de\]=' "$entry" || fail "no German name"
  # In a terminal the desktop opens, or in the display's own window.
  case "$(grep '^Terminal=' "$entry")|$(grep '^Exec=' "$entry")" in
    "Terminal=true|Exec=tavolin" | "Terminal=false|Exec=tavolin") ;;
    *) fail "the desktop entry starts the course neither in a terminal nor in a window" ;;
  esac
  grep -E '^(Terminal|Exec)=' "$entry"
  version=$("$prefix/bin/tavolin" --version | sed 's/.* //')
  grep -q "<release version=\"$version\"" "$prefix/share/metainfo/de.tavoline.tavolin.metainfo.xml" ||
    fail "the AppStream release is not $version"
  ;;
manual)
  for compressed in "$prefix/share/man/man1/tavolin.1.gz" "$prefix/share/man/en/man1/tavolin.1.gz"; do
    echo "$compressed"
    page=$work_dir/$(echo "$compressed" | tr / _).1
    gzip -dc "$compressed" >"$page" || fail "$compressed is no gzip file"
    mandoc -T lint -W style "$page" || fail "mandoc finds faults in $page"
    warnings=$(groff -ww -mdoc -K utf8 -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "groff: $warnings"
    # It names the README where this install put it.
    readme_path=$(sed -n 's/^\.Pa \(.*README\.md\)$/\1/p' "$page")
    [ "$readme_path" = /usr/local/share/doc/tavoline/README.md ] ||
      fail "$compressed names the README as '$readme_path'"
    # Each page names its hyphenation language; German words are broken
    # only where German breaks them, in any locale: the C locale's English
    # patterns broke "Zeichen" as "Ze-ichen".
    case $compressed in
    */man/man1/*)
      grep -q '^\.hla den$' "$page" || fail "$compressed does not set German hyphenation (.hla den)"
      broken=$(LANG=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | grep -E 'Ze.$|Infor.$' || true)
      [ -z "$broken" ] || fail "German words broken wrongly: $broken"
      ;;
    *)
      grep -q '^\.hla us$' "$page" || fail "$compressed does not set English hyphenation (.hla us)"
      ;;
    esac
    # Every setting of the README's table is described, and the sound
    # setting, which the course reads.
    settings=$(sed -n '/^## Settings/,/^## /p' "$readme" | sed -n 's/^| `\([A-Z_]*\)` |.*/\1/p')
    [ -n "$settings" ] || fail "no settings found in $readme"
    for setting in $settings TAVOLIN_SOUND; do
      grep -q "^\.It Ev $setting\$" "$page" || fail "$page does not describe $setting (a setting of the README)"
    done
  done
  gzip -dc "$prefix/share/man/man1/tavolin.1.gz" | grep -q '^\.Sh BESCHREIBUNG' ||
    fail "man1/tavolin.1.gz is not the German page"
  gzip -dc "$prefix/share/man/en/man1/tavolin.1.gz" | grep -q '^\.Sh DESCRIPTION' ||
    fail "en/man1/tavolin.1.gz is not the English page"
  ;;
command-line)
  # Started from another folder with only the system's folders on PATH.
  elsewhere=$(mktemp -d)
  trap 'rm -rf "$elsewhere"' EXIT
  cd "$elsewhere"
  run() { env -i PATH=/usr/bin:/bin HOME="$elsewhere" "$prefix/bin/tavolin" "$@" </dev/null; }
  out=$(run --version) || fail "--version: status $?"
  echo "$out"
  echo "$out" | grep -qx 'tavolin (Tavoline) [0-9][0-9.]*' || fail "--version printed: $out"
  out=$(run --help) || fail "--help: status $?"
  echo "$out" | head -1 | grep -qx 'Aufruf: tavolin \[--help\] \[--version\] | tavolin basic \[DATEI\]' || fail "--help printed: $out"
  status=0
  err=$(run --verbose 2>&1 >/dev/null) || status=$?
  echo "$err"
  [ "$status" = 2 ] || fail "a wrong argument ended with status $status"
  echo "$err" | head -1 | grep -qx 'tavolin: unbekanntes Argument "--verbose"' || fail "message: $err"
  ;;
package)
  deb=$(the_package)
  dpkg-deb --info "$deb"
  dpkg-deb --field "$deb" Package | grep -qx tavoline || fail "package name"
  dpkg-deb --field "$deb" Version | grep -qx "$("$prefix/bin/tavolin" --version | sed 's/.* //')" ||
    fail "package version is not tavolin's"
  # Every shared library an installed program links is a dependency.
  dpkg-deb -x "$deb" "$work_dir/unpacked.$$"
  trap 'rm -rf "$work_dir/unpacked.$$"' EXIT
  depends=$(dpkg-deb --field "$deb" Depends)
  multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
  for file in $(find "$work_dir/unpacked.$$" -type f -perm -u+x); do
    for library in $(objdump -p "$file" 2>/dev/null | awk '$1 == "NEEDED" { print $2 }'); do
      # The library of this architecture's folder: another architecture's
      # copy of it (libc6-i386's /lib32/libm.so.6) is not what the program loads.
      package=$(dpkg -S "*/$multiarch/$library" 2>/dev/null | head -1 | sed 's/[:,].*//')
      [ -n "$package" ] || fail "$file needs $library, which no installed package holds"
      echo "$depends" | tr ',' '\n' | grep -q "^ *$package\b" ||
        fail "$(basename "$file") needs $library ($package), missing in Depends: $depends"
    done
  done
  # The package holds exactly what an install holds, under /usr.
  expected_files | sed 's|^|usr/|' | sort >"$work_dir/expected-package"
  dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $NF }' | sed 's|^\./||' | sort >"$work_dir/package-files"
  same_lists "package files" "$work_dir/expected-package" "$work_dir/package-files"
  echo "Depends: ${depends:-(none: every program is linked statically)}"
  ;;
lintian)
  # Debian's own checks of the package, where lintian is installed: no
  # error and no warning (the overrides the package carries say why).
  if ! command -v lintian >/dev/null; then
    echo "lintian is not installed."
    exit 77
  fi
  deb=$(the_package)
  status=0
  out=$(lintian --pedantic --fail-on error,warning "$deb" 2>&1) || status=$?
  echo "$out" | grep -v 'running with root privileges' || true
  [ "$status" = 0 ] || fail "lintian finds errors or warnings (status $status)"
  echo "lintian: no error, no warning"
  ;;
dpkg)
  # Installs the package into this very system, starts it, and removes it
  # again: only where asked for (CI=true or TAVOLIN_TEST_DPKG=1) and as root.
  if [ "$(id -u)" != 0 ] || { [ "${CI:-}" != true ] && [ "${TAVOLIN_TEST_DPKG:-}" != 1 ]; }; then
    echo "Not installing into this system (needs root and CI=true or TAVOLIN_TEST_DPKG=1)."
    exit 77
  fi
  deb=$(the_package)
  if dpkg -s tavoline >/dev/null 2>&1; then fail "tavoline is installed already; not touching it"; fi
  trap 'dpkg -P tavoline >/dev/null 2>&1 || true' EXIT
  files=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $NF }' | sed 's|^\.||')
  for file in $files; do
    if [ -e "$file" ]; then fail "$file exists before the install"; fi
  done
  apt-get install -y "$deb" || fail "the package does not install"
  for file in $files; do [ -e "$file" ] || fail "$file missing after the install"; done
  command -v tavolin | grep -qx /usr/bin/tavolin || fail "tavolin is not /usr/bin/tavolin"
  (cd / && env -i PATH=/usr/bin:/bin tavolin --version) || fail "the installed tavolin does not start"
  TAVOLIN_INSTALLED_PREFIX=/usr "$install_tests" || fail "the installed course does not work"
  apt-get purge -y tavoline || dpkg -P tavoline
  trap - EXIT
  for file in $files; do [ ! -e "$file" ] || fail "$file left after removing the package"; done
  [ ! -e /usr/libexec/tavoline ] || fail "/usr/libexec/tavoline left after removing the package"
  echo "installed, started and removed without a trace"
  ;;
uninstall)
  # The staging folder was empty before the install: nothing, no folder
  # either, may be left in it.
  cmake --build "$build_dir" --target uninstall
  if [ -d "$stage_dir" ]; then
    left=$(cd "$stage_dir" && find . -mindepth 1)
    [ -z "$left" ] || fail "left after make uninstall: $left"
  fi
  echo "nothing left"
  ;;
*)
  fail "unknown check $check"
  ;;
esac
