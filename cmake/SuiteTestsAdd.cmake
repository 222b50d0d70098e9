# Included by ctest (see SuiteTests.cmake) with ZYFON_SUITE_PROGRAM, ZYFON_SUITE_PREFIX,
# ZYFON_SUITE_WORKING_DIRECTORY, ZYFON_SUITE_GROUP_TESTS, ZYFON_SUITE_LABELS,
# ZYFON_SUITE_ENVIRONMENT, ZYFON_SUITE_TIMEOUT and ZYFON_SUITE_COST_PER_TEST set (the last three
# may be empty): lists the program's suites and adds one test for each run of consecutive suites
# that together hold at least ZYFON_SUITE_GROUP_TESTS tests (the last run of a program may hold
# fewer). Disabled tests run too.
if(NOT EXISTS "${ZYFON_SUITE_PROGRAM}")
    add_test(ZYFON_SUITE_PROGRAM_MISSING "${ZYFON_SUITE_PROGRAM}")
    return()
endif()
execute_process(COMMAND "${ZYFON_SUITE_PROGRAM}" --gtest_list_tests
    WORKING_DIRECTORY "${ZYFON_SUITE_WORKING_DIRECTORY}"
    OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 120)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${ZYFON_SUITE_PROGRAM} failed (${result}):\n${listing}")
endif()

# add_group(): one test for the suites gathered so far, named <prefix>:<first suite> or
# <prefix>:<first suite>..<last suite>, running exactly those suites' tests.
set(group_suites "")
set(group_tests 0)
macro(add_group)
    list(LENGTH group_suites group_size)
    if(group_size GREATER 0)
        list(GET group_suites 0 first)
        list(GET group_suites -1 last)
        set(name "${ZYFON_SUITE_PREFIX}:${first}")
        if(NOT first STREQUAL last)
            string(APPEND name "..${last}")
        endif()
        list(TRANSFORM group_suites APPEND ".*" OUTPUT_VARIABLE patterns)
        list(JOIN patterns ":" filter)
        add_test("${name}" "${ZYFON_SUITE_PROGRAM}" "--gtest_filter=${filter}"
            --gtest_also_run_disabled_tests)
        set_tests_properties("${name}" PROPERTIES
            WORKING_DIRECTORY "${ZYFON_SUITE_WORKING_DIRECTORY}"
            LABELS "${ZYFON_SUITE_LABELS}")
        if(ZYFON_SUITE_ENVIRONMENT)
            set_tests_properties("${name}" PROPERTIES ENVIRONMENT "${ZYFON_SUITE_ENVIRONMENT}")
        endif()
        if(ZYFON_SUITE_TIMEOUT)
            set_tests_properties("${name}" PROPERTIES TIMEOUT "${ZYFON_SUITE_TIMEOUT}")
        endif()
        if(ZYFON_SUITE_COST_PER_TEST)
            math(EXPR cost "${ZYFON_SUITE_COST_PER_TEST} * ${group_tests}")
            set_tests_properties("${name}" PROPERTIES COST "${cost}")
        endif()
    endif()
    set(group_suites "")
    set(group_tests 0)
endmacro()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
    # A suite line starts in the first column and ends its name with a dot; a parameterised
    # suite's line carries a comment after it. Its tests follow, indented.
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
        if(group_tests GREATER_EQUAL ZYFON_SUITE_GROUP_TESTS)
            add_group()
        endif()
        list(APPEND group_suites "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^  [^ ]")
        math(EXPR group_tests "${group_tests} + 1")
    endif()
endforeach()
add_group()
