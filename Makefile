# The course's two everyday commands: `make run` and `make test`; and
# installing it as any Linux program: `make install` (PREFIX, DESTDIR),
# `make uninstall`, `make package` (the Debian package).
.PHONY: all run test bench fuzz tsan deps run-deps clean install uninstall package

PREFIX ?= /usr/local

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
# Debian packages that building and running the course needs (make run,
# make install).
RUN_PACKAGES := cmake ninja-build g++ zlib1g-dev libsdl2-dev
# What the tests, the benchmarks and the package need besides (make deps);
# xvfb and libx11-dev: the window's benchmarks and the tests of the
# course in a window, on an X server of their own.
DEV_PACKAGES := libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev libchafa-dev libpng-dev \
  console-setup-linux mandoc groff-base desktop-file-utils appstream dpkg-dev file lintian xvfb libx11-dev

# Installs the packages of $(1) that are missing (as root, or through sudo).
install_missing = missing=""; for p in $(1); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && $(SUDO) apt-get install -y -qq $$missing; \
	fi

all:
	cmake --preset release >/dev/null
	cmake --build --preset release

# Everything: building, running, the tests, the benchmarks, the package.
deps:
	@$(call install_missing,$(RUN_PACKAGES) $(DEV_PACKAGES))

# Only what building and running needs.
run-deps:
	@$(call install_missing,$(RUN_PACKAGES))

run: run-deps all
	./build/release/bin/tavolin

test: deps
	cmake --preset test >/dev/null
	cmake --build --preset test
	ctest --preset test

# libFuzzer (clang): each target of tests/fuzz for FUZZ_SECONDS, starting
# from its corpus in the tree; what it learns stays in build/fuzz/corpus,
# a crash input lands in build/fuzz/crashes (add it to the tree's corpus as
# regression-NAME so that make test replays it).
# The targets are the programs the build made (tests/fuzz/CMakeLists.txt
# names them): build/fuzz/fuzz/fuzz_NAME.
FUZZ_SECONDS ?= 60
# Only make fuzz needs clang and its libFuzzer runtime.
FUZZ_PACKAGES := clang-14 libclang-rt-14-dev
fuzz: deps
	@$(call install_missing,$(FUZZ_PACKAGES))
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz
	@mkdir -p build/fuzz/crashes
	@failed=""; for program in build/fuzz/fuzz/fuzz_*; do \
	  t=$${program##*/fuzz_}; \
	  mkdir -p build/fuzz/corpus/$$t; \
	  echo "== $$t ($(FUZZ_SECONDS) s)"; \
	  ./build/fuzz/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=5 -rss_limit_mb=4096 \
	    -print_final_stats=1 -artifact_prefix=build/fuzz/crashes/$$t- \
	    build/fuzz/corpus/$$t tests/fuzz/corpus/$$t >build/fuzz/$$t.log 2>&1 || failed="$$failed $$t"; \
	  grep -E "^stat::(number_of_executed_units|new_units_added)|ERROR|SUMMARY|property broken" build/fuzz/$$t.log; \
	done; \
	if [ -n "$$failed" ]; then echo "fuzz: crashes in$$failed (build/fuzz/crashes, logs build/fuzz/*.log)"; exit 1; fi

# The tests with ThreadSanitizer (the speaker's and the window's threads).
tsan: deps
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan
	ctest --preset tsan

bench: deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench
	./build/bench/bin/tavolin_bench

# Installs the release build under $(PREFIX) (below $(DESTDIR) when staging).
install: run-deps all
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)" --strip

# Removes what every `make install` from this tree wrote since the last
# `make uninstall`, whatever PREFIX and DESTDIR each used.
uninstall:
	DESTDIR="$(DESTDIR)" cmake --build build/release --target uninstall

# build/release/tavoline_VERSION_ARCH.deb, for `apt install ./build/release/tavoline_*.deb`.
package: deps all
	cd build/release && cpack -G DEB

clean:
	rm -rf build
