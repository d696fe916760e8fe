# Dusktown — build front door. `make run` plays, `make test` proves.
BUILD     ?= build/dev
RELEASE   ?= build/release
ASAN      ?= build/asan
JOBS      ?= $(shell nproc)
CMAKE_GEN := -G Ninja
CMAKE_ARGS ?=

.PHONY: all deps configure build run test test-asan soak bench install format format-check clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug $(CMAKE_ARGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/apps/dusktown/dusktown $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The whole suite again under the address and undefined-behaviour sanitizers.
test-asan: deps
	cmake -S . -B $(ASAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Asan $(CMAKE_ARGS)
	cmake --build $(ASAN) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)

# A 200-wave headless run under the address, leak and undefined-behaviour sanitizers
# (tools/soak; some 10 minutes), so not part of `make test`. SOAK_WAVES changes the length.
SOAK_WAVES ?= 200
soak: deps
	cmake -S . -B $(ASAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Asan $(CMAKE_ARGS)
	cmake --build $(ASAN) -j $(JOBS) --target dusktown
	tools/soak $(ASAN)/apps/dusktown/dusktown $(SOAK_WAVES)

bench: deps
	cmake -S . -B $(RELEASE) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DDUSKTOWN_BENCH=ON $(CMAKE_ARGS)
	cmake --build $(RELEASE) -j $(JOBS)
	@set -e; for b in $(RELEASE)/bench/bench_*; do \
	  [ -x "$$b" ] || continue; echo "== $$b"; "$$b" $(BENCH_ARGS); done

install: deps
	cmake -S . -B $(RELEASE) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)
	cmake --build $(RELEASE) -j $(JOBS)
	cmake --install $(RELEASE)

# Every source file, committed or new (not yet added, not ignored); files deleted
# but not yet committed are left out.
SOURCES := git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' | sort -u | \
  while read -r f; do [ -f "$$f" ] && printf '%s\n' "$$f"; done

format:
	$(SOURCES) | xargs -r clang-format -i

# Fails when a source file differs from what clang-format makes of it.
format-check: deps
	$(SOURCES) | xargs -r clang-format --dry-run --Werror

clean:
	rm -rf build
