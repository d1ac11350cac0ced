# The suite's two commands:
#   make run   installs what is missing, builds everything and starts the editor
#   make test  installs what is missing, builds with the sanitizers and runs every
#              test, then builds the release build (what `make run` starts) and
#              runs every test again there; both runs must pass
#   make install  builds the release build and installs it under PREFIX
#              (/usr/local unless given), below DESTDIR when one is given
.PHONY: run test fuzz build-dev build-release deps clean install
# One build at a time: JOBS bounds the whole machine load.
.NOTPARALLEL:

JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

deps:
	@scripts/install-deps

build-dev: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

# The sanitizer run comes first and stays the main one; the release run
# catches what only the optimised build does (a library the linker dropped).
test: build-dev build-release
	@scripts/run-tests dev $(JOBS)
	@scripts/run-tests release $(JOBS)

# Builds the fuzz targets with clang and libFuzzer and runs each briefly from its corpus.
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@scripts/run-tests fuzz $(JOBS)

run: build-release
	@scripts/run-editor build/release/bin

install: build-release
	@DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

clean:
	rm -rf build
