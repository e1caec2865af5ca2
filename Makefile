# The two set-up commands: `make play` and `make test`. Slow checks have their own targets:
# `make test-asan` (the whole suite under ASan and UBSan) and `make fuzz` (libFuzzer targets).
PRESET ?= dev
BUILD_DIR := build/$(PRESET)
# Seconds each fuzz target runs in `make fuzz`; 0 only builds them.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := gold script settings tables stored_value

.PHONY: play test deps build format clean bench long-run test-asan fuzz

deps:
	@./scripts/install-deps.sh

$(BUILD_DIR)/build.ninja: CMakeLists.txt CMakePresets.json
	cmake --preset $(PRESET)

build: deps $(BUILD_DIR)/build.ninja
	cmake --build --preset $(PRESET)

test: build
	ctest --preset $(PRESET)

play: build
	./scripts/play.sh $(BUILD_DIR)

# The road's long-run guard played for three game hours (about a minute at full speed).
long-run: build
	VANTREL_LONG_RUN_SECONDS=10800 ./$(BUILD_DIR)/test_headless \
		--gtest_filter='HeadlessRun.AHighLevelWithAFullFiringLine*'

bench: build
	./$(BUILD_DIR)/bench/vantrel-bench

# Sanitizers slow the suite several times over; the asan build gives each test more time, and
# its ctest preset sets the sanitizer options and the leak suppressions (tests/lsan.supp).
test-asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

# Each target runs on a copy of its seed corpus, so what the fuzzer finds stays out of the tree;
# a crash leaves its input in build/fuzz/findings/.
fuzz:
	@./scripts/install-deps.sh --fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz
	@if [ "$(FUZZ_SECONDS)" != 0 ]; then \
	  mkdir -p build/fuzz/findings; \
	  for t in $(FUZZ_TARGETS); do \
	    rm -rf build/fuzz/corpus/$$t; mkdir -p build/fuzz/corpus/$$t; \
	    cp tests/fuzz/corpus/$$t/* build/fuzz/corpus/$$t/; \
	    echo "fuzz_$$t: $(FUZZ_SECONDS) s"; \
	    ./build/fuzz/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -max_len=8192 \
	      -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
	      -artifact_prefix=build/fuzz/findings/$$t- build/fuzz/corpus/$$t || exit 1; \
	  done; \
	fi

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
