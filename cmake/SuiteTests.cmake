# ctest tests that each run one or a few consecutive GoogleTest suites of a test program in one
# process.
#   zyfon_suite_tests(<target> PREFIX <prefix> WORKING_DIRECTORY <dir> GROUP_TESTS <n>
#                     LABELS <labels...> [ENVIRONMENT <vars...>] [TIMEOUT <seconds>]
#                     [COST_PER_TEST <cost>])
# Consecutive suites are gathered until they hold at least <n> tests (cmake/SuiteTestsAdd.cmake;
# with 1 every suite is a test of its own); a test is named <prefix>:<first suite>..<last suite>,
# or <prefix>:<suite> for one suite (two programs may have suites of the same name). Every test
# program is registered this way: a process of its own for each test paid the program's start
# (for a window test the display and the OpenGL context), ctest's handling and the suite's shared
# set-up once per test, more than most tests take. The normal build runs each suite alone, so
# every suite is seen to pass whatever ran before it; the sanitizer build, where every process
# also pays for the sanitizer's start and the leak check at its end, gathers at least 40 engine
# tests, so every engine test program passes run in a few processes too. As with
# gtest_discover_tests(), the suites are listed when ctest runs, from the program as it was
# built; every test of every suite runs, and a failing test fails its ctest test with the test's
# own report in the output. A ctest test's COST is COST_PER_TEST times the GoogleTest tests it
# runs, so that with a COST_PER_TEST above the engine tests' own the window's suites start first,
# the largest first.
set(ZYFON_SUITE_TESTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/SuiteTestsAdd.cmake)

function(zyfon_suite_tests target)
    cmake_parse_arguments(S "" "PREFIX;WORKING_DIRECTORY;GROUP_TESTS;TIMEOUT;COST_PER_TEST"
                          "LABELS;ENVIRONMENT" ${ARGN})
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
    file(GENERATE OUTPUT ${include_file} CONTENT
"set(ZYFON_SUITE_PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(ZYFON_SUITE_PREFIX [==[${S_PREFIX}]==])
set(ZYFON_SUITE_WORKING_DIRECTORY [==[${S_WORKING_DIRECTORY}]==])
set(ZYFON_SUITE_GROUP_TESTS [==[${S_GROUP_TESTS}]==])
set(ZYFON_SUITE_LABELS [==[${S_LABELS}]==])
set(ZYFON_SUITE_ENVIRONMENT [==[${S_ENVIRONMENT}]==])
set(ZYFON_SUITE_TIMEOUT [==[${S_TIMEOUT}]==])
set(ZYFON_SUITE_COST_PER_TEST [==[${S_COST_PER_TEST}]==])
include([==[${ZYFON_SUITE_TESTS_SCRIPT}]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
