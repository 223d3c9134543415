# The course's two everyday commands: `make run` and `make test`; and
# installing it as any Linux program: `make install` (PREFIX, DESTDIR),
# `make uninstall`, `make package` (the Debian package).
.PHONY: all run test bench deps clean install uninstall package

PREFIX ?= /usr/local

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
# Debian packages the build and the tests need.
PACKAGES := cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev \
  libchafa-dev zlib1g-dev libsdl2-dev libpng-dev console-setup-linux mandoc groff-base desktop-file-utils appstream dpkg-dev file

all:
	cmake --preset release >/dev/null
	cmake --build --preset release

deps:
	@missing=""; for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && $(SUDO) apt-get install -y -qq $$missing; \
	fi

run: deps all
	./build/release/bin/tavolin

test: deps
	cmake --preset test >/dev/null
	cmake --build --preset test
	ctest --preset test

bench: deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench
	./build/bench/bin/tavolin_bench

# Installs the release build under $(PREFIX) (below $(DESTDIR) when staging).
install: deps all
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)" --strip

# Removes what the last `make install` wrote.
uninstall:
	DESTDIR="$(DESTDIR)" cmake --build build/release --target uninstall

# build/release/tavoline_VERSION_ARCH.deb, for `apt install ./build/release/tavoline_*.deb`.
package: deps all
	cd build/release && cpack -G DEB

clean:
	rm -rf build
