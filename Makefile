# The suite's two commands:
#   make run   installs what is missing, builds everything and starts the editor
#   make test  installs what is missing, builds with the sanitizers and runs every test
.PHONY: run test fuzz build-dev build-release deps clean

JOBS ?= $(shell nproc)

deps:
	@scripts/install-deps

build-dev: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

test: build-dev
	@ctest --preset dev -j $(JOBS)

# Builds the fuzz targets with clang and libFuzzer and runs each briefly from its corpus.
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@ctest --preset fuzz -j $(JOBS)

run: build-release
	@scripts/run-editor build/release/bin

clean:
	rm -rf build
