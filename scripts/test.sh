#!/usr/bin/env bash
# Installs what is needed, checks the formatting, builds everything and runs
# every test: the layering check, the core and window tests, the end-to-end
# tests under Xvfb, the install test; as root, the cases that need an ordinary
# user once more as one; the core and window tests once more built with the
# address and undefined-behaviour sanitizers (build-asan/); and a short run of
# each fuzz target (build-fuzz/). Ends with one line: how many tests passed,
# failed and were skipped, and how long it all took.
#
#   FUZZ_SECONDS=60 ./scripts/test.sh   longer fuzz runs (default 5 s each)
#   TALLYDAY_SANITIZERS=0               leaves the sanitizer build out
#   TALLYDAY_BUILD=../build-x           builds in ../build-x, ../build-x-asan, ../build-x-fuzz
#   TALLYDAY_JOBS=4                     builds and tests 4 at a time (default: the cores)
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
started=$SECONDS
jobs=${TALLYDAY_JOBS:-$(nproc)}
passed=0 failed=0 skipped=0
failures=()
say() { printf '\n== test: %s\n' "$*"; }
fail_step() { failures+=("$1"); }

# count_junit FILE: adds ctest's counts from its JUnit report.
count_junit() {
    local counts
    counts=$(python3 - "$1" <<'PY'
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
suites = [root] if root.tag == "testsuite" else root.iter("testsuite")
t = f = s = 0
for suite in suites:
    t += int(suite.get("tests", 0))
    f += int(suite.get("failures", 0)) + int(suite.get("errors", 0))
    s += int(suite.get("skipped", 0)) + int(suite.get("disabled", 0))
print(t - f - s, f, s)
PY
    ) || return 1
    local p f s
    read -r p f s <<<"$counts"
    passed=$((passed + p)) failed=$((failed + f)) skipped=$((skipped + s))
}

# run_ctest NAME BUILD [CTEST ARGS...]: the tests of a build folder, counted.
run_ctest() {
    local name=$1 build=$2
    shift 2
    rm -f "$build/ctest-report.xml"
    ctest --test-dir "$build" --output-on-failure -j "$jobs" --output-junit ctest-report.xml "$@" \
        </dev/null || fail_step "$name"
    count_junit "$build/ctest-report.xml" || { fail_step "$name (no report)"; failed=$((failed + 1)); }
}

finish() {
    local t=$((SECONDS - started)) verdict=passed
    [ ${#failures[@]} -eq 0 ] || verdict="FAILED (${failures[*]})"
    printf '\n== test: %s: %d tests passed, %d failed, %d skipped in %dm%02ds\n' \
        "$verdict" "$passed" "$failed" "$skipped" $((t / 60)) $((t % 60))
    [ ${#failures[@]} -eq 0 ]
    exit
}

say "installing what building and testing need"
"$top/scripts/install-deps.sh" test </dev/null || { fail_step "install"; finish; }

say "checking the formatting"
"$top/scripts/format.sh" </dev/null || fail_step "format"

build=${TALLYDAY_BUILD:-$top/build}
say "building everything in $build"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo </dev/null >/dev/null &&
    cmake --build "$build" -j "$jobs" </dev/null || { fail_step "build"; finish; }

say "running every test (ctest)"
run_ctest ctest "$build"

# Root may write anywhere and read every file, so the cases about read-only
# folders and unreadable files skip themselves under ctest as root; they run
# once more here as an ordinary user, from a copy of their programs that user
# can reach, with a home and caches of its own.
if [ "$(id -u)" -eq 0 ]; then
    say "running the cases that need an ordinary user as nobody"
    user_dir=$(mktemp -d "${TMPDIR:-/tmp}/tallyday-user-tests-XXXXXX")
    mkdir -p "$user_dir/bin" "$user_dir/home/.cache" "$user_dir/tmp" "$user_dir/runtime"
    chmod 755 "$user_dir" "$user_dir/bin"
    chown -R 65534:65534 "$user_dir/home" "$user_dir/tmp" "$user_dir/runtime"
    chmod 700 "$user_dir/runtime"
    as_user() {
        setpriv --reuid=65534 --regid=65534 --clear-groups \
            env -i PATH="$PATH" HOME="$user_dir/home" XDG_CACHE_HOME="$user_dir/home/.cache" \
            XDG_RUNTIME_DIR="$user_dir/runtime" TMPDIR="$user_dir/tmp" QT_QPA_PLATFORM=offscreen \
            TZ=Europe/Berlin LANG=C.UTF-8 LC_ALL=C.UTF-8 \
            DBUS_SESSION_BUS_ADDRESS="unix:path=$user_dir/no-session-bus" "$@" </dev/null
    }
    # program and its cases, one per line
    while read -r program cases; do
        cp "$build/tests/$program" "$user_dir/bin/" || { fail_step "user $program"; failed=$((failed + 1)); continue; }
        case $program in
            test_gui_*) args=("$cases") ;;
            *)
                args=(--gtest_filter="$cases" --gtest_brief=1)
                # A filter that selects nothing would pass without a test.
                if ! as_user "$user_dir/bin/$program" --gtest_filter="$cases" --gtest_list_tests |
                        grep -q '^  '; then
                    failed=$((failed + 1)); fail_step "user $program $cases (no such case)"; continue
                fi ;;
        esac
        if as_user "$user_dir/bin/$program" "${args[@]}"; then
            passed=$((passed + 1))
        else
            failed=$((failed + 1)); fail_step "user $program $cases"
        fi
    done <<'CASES'
test_base *ReadOnly*
test_settings *ReadOnly*
test_calendar ShownDayTest.AnUnreadableFileIsAnEmptyDayAndStaysUnlessEdited
test_gui_archives aReadOnlyFolderKeepsItsFilesAndItsCount
test_gui_platform singleInstanceLocks
CASES
    rm -rf "$user_dir"
fi

if [ "${TALLYDAY_SANITIZERS:-1}" != 0 ]; then
    asan="$build-asan"
    say "building the core and window tests with the address and undefined-behaviour sanitizers in $asan"
    # -O1 with line tables only: stack traces name file and line, and the
    # build takes far less time than at the full optimisation of build/.
    san="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
    opt="-O1 -g1"
    # Qt keeps some memory to the end of the run on purpose: leaks are not
    # looked for (the build lists the tests by running them, too).
    export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
    mkdir -p "$asan"
    if { cmake -S "$top" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DTALLYDAY_BENCH=OFF \
            -DCMAKE_CXX_FLAGS_SANITIZE="$opt" -DCMAKE_CXX_FLAGS="$san" -DCMAKE_EXE_LINKER_FLAGS="$san" &&
        cmake --build "$asan" -j "$jobs" --target unit_and_window_tests; } </dev/null >"$asan/build.log" 2>&1; then
        say "running the core and window tests built with the sanitizers"
        run_ctest sanitizers "$asan" -L '^(core|gui)$'
    else
        tail -n 40 "$asan/build.log"
        fail_step "sanitizer build"
    fi
    unset ASAN_OPTIONS UBSAN_OPTIONS
fi

say "running each fuzz target for ${FUZZ_SECONDS:-5} s"
fuzz_log=$(mktemp)
FUZZ_BUILD_DIR=${FUZZ_BUILD_DIR:-$build-fuzz} "$top/scripts/run-fuzz.sh" "${FUZZ_SECONDS:-5}" </dev/null |
    tee "$fuzz_log"
[ "${PIPESTATUS[0]}" -eq 0 ] || fail_step "fuzz"
passed=$((passed + $(grep -c ': clean,' "$fuzz_log" || true)))
failed=$((failed + $(grep -c ': FAILED' "$fuzz_log" || true)))
rm -f "$fuzz_log"

finish
