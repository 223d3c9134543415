#!/bin/sh
# Builds the course as it is released (optimised, statically linked, no
# tests) into a folder of its own, installs it into a staging folder as
# `make install DESTDIR=... PREFIX=/usr/local` does, and builds the Debian
# package. The install checks (check.sh, tavolin_install_tests) look at
# what this leaves.
#   stage.sh SOURCE_DIR WORK_DIR
set -eu
source_dir=$1
work_dir=$2
build_dir=$work_dir/build
stage_dir=$work_dir/stage

cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAVOLIN_TESTS=OFF -DTAVOLIN_SANITIZE=OFF >/dev/null
cmake --build "$build_dir"
rm -rf "$stage_dir"
DESTDIR=$stage_dir cmake --install "$build_dir" --prefix /usr/local --strip
rm -f "$build_dir"/tavoline_*.deb
(cd "$build_dir" && cpack -G DEB)
