# The two entry points: `make run` and `make test` set everything up from
# nothing (packages, configure, build) and then run.
BUILD ?= build
JOBS ?= $(shell nproc)
# The suite's own browser build (scripts/build-web) reads it too.
export JOBS
# Line tables (-g1) are what profilers and backtraces read; full debug
# information would add a quarter to every compile of a clean tree.
# Warnings are errors here, for whoever works on the tree; a plain cmake
# leaves them warnings.
# The suites and the benchmarks, which a plain cmake leaves out, are on.
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo '-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG' -DONESTROKE_WERROR=ON \
               -DBUILD_TESTING=ON -DONESTROKE_BENCHMARKS=ON
ARGS ?=
# `make fuzz`: a separate clang build with libFuzzer; each target runs this
# many seconds (FUZZ_SECONDS=600 make fuzz for a longer hunt).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
# `make web`: the browser build and its site (WEB_BUILD/site); `make serve`
# serves it on 127.0.0.1:PORT with the leaderboard server beside it on
# SERVICES_PORT (its SQLite data in BUILD/serve-data), so a browser on this
# machine plays on a real shared board.
WEB_BUILD ?= build-web
PORT ?= 8080
SERVICES_PORT ?= 8081

.PHONY: all deps configure build run test bench fuzz web serve clean

all: build

deps:
	@./scripts/install-deps

# A changed Makefile (its flags) configures the tree again.
$(BUILD)/CMakeCache.txt: Makefile | deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only what the game needs: the sanitizer build of the suite waits for `make test`.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target onestroke assets
	./$(BUILD)/onestroke --assets $(BUILD)/assets $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	./scripts/run-benchmarks $(BUILD)

fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DONESTROKE_FUZZ=ON -DONESTROKE_WERROR=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	./scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The sounds come from the desktop's soundgen, so the desktop build is
# configured too; only soundgen is built of it.
web: configure
	cmake --build $(BUILD) -j $(JOBS) --target soundgen
	SOUNDGEN=$(BUILD)/tools/soundgen/soundgen WEB_BUILD=$(WEB_BUILD) JOBS=$(JOBS) ./scripts/build-web

serve: web
	cmake --build $(BUILD) -j $(JOBS) --target onestroke-server assets
	node web/serve.js $(WEB_BUILD)/site $(PORT) --server $(BUILD)/onestroke-server \
	  --server-port $(SERVICES_PORT) --server-data $(BUILD)/serve-data --assets $(BUILD)/assets

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
