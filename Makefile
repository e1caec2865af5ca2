# The two set-up commands: `make play` and `make test`.
PRESET ?= dev
BUILD_DIR := build/$(PRESET)

.PHONY: play test deps build format clean bench long-run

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

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
