# make run   - set up, build and start the game
# make test  - set up, build and run every test, then again under address/UB sanitisers
# make bench - build and run the benchmarks
# make level-report - the bot on every level: build/level_report/level_report.csv and difficulty.png
# make install PREFIX=/usr/local - build and install the game, its assets, launcher and icon
JOBS ?= $(shell nproc)
BUILD ?= build
SAN_BUILD ?= build-san
CMAKE_FLAGS ?=
ARGS ?=
PREFIX ?= /usr/local

.PHONY: run test bench build bootstrap clean level-report install

bootstrap:
	@scripts/bootstrap

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

$(SAN_BUILD)/build.ninja:
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMJ_SANITIZE=ON -DMJ_BENCH=OFF $(CMAKE_FLAGS)

build: bootstrap $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/game $(ARGS)

test: bootstrap $(BUILD)/build.ninja $(SAN_BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest -j $(JOBS) --output-on-failure
	cmake --build $(SAN_BUILD) -j $(JOBS) --target test_programs
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 ctest -j $(JOBS) --output-on-failure

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b $(ARGS) || exit 1; done

level-report: build
	./$(BUILD)/tools/level_report --out $(BUILD)/level_report -j $(JOBS) $(ARGS)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
