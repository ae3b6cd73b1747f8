# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
BUILD := build
ASAN_BUILD := build-asan
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: all run test build asan-build clean install package bench fuzz

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPENNYROL_SANITIZE=ON

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

asan-build: $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)

$(FUZZ_BUILD)/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DPENNYROL_FUZZ=ON -DPENNYROL_SANITIZE=ON -DBUILD_TESTING=OFF

# Each libFuzzer target for FUZZ_SECONDS (see docs/RELIABILITY.md).
fuzz: $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The program keeps its files in the current folder; `make run` gives it data/.
run: build
	mkdir -p data
	cd data && ../$(BUILD)/pennyrol $(ARGS)

test: build asan-build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)
	$(MAKE) fuzz FUZZ_SECONDS=5

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

# `make install PREFIX=/opt/pennyrol` puts the program, its manual and its
# man page under PREFIX; `make package` builds the Debian package in build/.
PREFIX ?= /usr/local

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	cd $(BUILD) && cpack -G DEB

# `make bench`: the core benchmarks beside the floor rewrite, then the real
# program and the minimal ncurses program in tmux; budgets checked, figures
# printed (bench/run_bench.py --help for the options, BENCH_ARGS to pass them).
bench: build
	python3 bench/run_bench.py --build $(BUILD) $(BENCH_ARGS)
