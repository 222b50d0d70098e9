# Included by ctest (see SuiteTests.cmake) with ZYFON_SUITE_PROGRAM, ZYFON_SUITE_PREFIX,
# ZYFON_SUITE_WORKING_DIRECTORY, ZYFON_SUITE_LABELS and ZYFON_SUITE_ENVIRONMENT set: lists the
# program's suites and adds one test for each.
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
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
    # A suite line starts in the first column and ends its name with a dot; a parameterised
    # suite's line carries a comment after it.
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
        set(suite "${CMAKE_MATCH_1}")
        set(name "${ZYFON_SUITE_PREFIX}:${suite}")
        add_test("${name}" "${ZYFON_SUITE_PROGRAM}" "--gtest_filter=${suite}.*")
        set_tests_properties("${name}" PROPERTIES
            WORKING_DIRECTORY "${ZYFON_SUITE_WORKING_DIRECTORY}"
            LABELS "${ZYFON_SUITE_LABELS}")
        if(ZYFON_SUITE_ENVIRONMENT)
            set_tests_properties("${name}" PROPERTIES ENVIRONMENT "${ZYFON_SUITE_ENVIRONMENT}")
        endif()
    endif()
endforeach()
