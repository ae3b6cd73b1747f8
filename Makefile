# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
BUILD := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60
# The builds run make again inside; their folders need no announcing.
MAKEFLAGS += --no-print-directory

.PHONY: all run test build program checked-build asan-build fuzz-build clean install package \
        bench fuzz setup-program setup-tests

all: build

# tools/setup.sh installs the Debian packages that are missing: for `make
# run` what the program needs, for `make test` also what the tests need.
setup-program:
	@bash tools/setup.sh program

setup-tests:
	@bash tools/setup.sh tests

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The program alone, without the tests and benchmarks.
program: setup-program $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target pennyrol

# The builds of `make test` (and so of CI) need the tests and take every
# warning as an error.
CHECKED := -DPENNYROL_WARNINGS_AS_ERRORS=ON -DPENNYROL_REQUIRE_TESTS=ON

checked-build: setup-tests
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CHECKED)
	cmake --build $(BUILD) -j $(JOBS)

asan-build: setup-tests
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPENNYROL_SANITIZE=ON $(CHECKED)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

fuzz-build:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DPENNYROL_FUZZ=ON -DPENNYROL_SANITIZE=ON -DBUILD_TESTING=OFF -DPENNYROL_WARNINGS_AS_ERRORS=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Each libFuzzer target for FUZZ_SECONDS (see docs/RELIABILITY.md).
fuzz: fuzz-build
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The program keeps its files in the current folder; `make run` gives it data/.
run: program
	mkdir -p data
	cd data && ../$(BUILD)/pennyrol $(ARGS)

# Every suite runs, whatever the one before it gave; the last line sums
# them all (tools/run_tests.py), the output of what failed shown above it.
test: checked-build asan-build fuzz-build
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  python3 tools/run_tests.py --jobs $(JOBS) --fuzz $(FUZZ_BUILD) 5 $(BUILD) $(ASAN_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)

# `make install PREFIX=/opt/pennyrol` puts the program, its manual and its
# man page under PREFIX; `make package` builds the Debian package in build/.
PREFIX ?= /usr/local

install: program
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

package: program
	cd $(BUILD) && cpack -G DEB

# `make bench`: the core benchmarks beside the floor rewrite, then the real
# program and the minimal ncurses program in tmux; budgets checked, figures
# printed (bench/run_bench.py --help for the options, BENCH_ARGS to pass them).
bench: setup-tests build
	python3 bench/run_bench.py --build $(BUILD) $(BENCH_ARGS)
