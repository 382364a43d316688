# The random-call fuzzer of the C ABI (fuzz/abi_fuzz.cpp): a plain program on the shared library,
# built by every preset; scripts/abi_fuzz.sh runs the sanitizer build's for a while.
add_executable(abi_fuzz ${CMAKE_CURRENT_LIST_DIR}/abi_fuzz.cpp)
target_link_libraries(abi_fuzz PRIVATE peepster_shared nlohmann_json::nlohmann_json peepster_warnings)
# A few sessions on every test run, so that the fuzzer itself keeps working; the sanitizer
# build's run of the same sessions is the one that finds faults.
if(PEEPSTER_BUILD_TESTS)
    add_test(NAME AbiFuzz.FirstSessions COMMAND abi_fuzz --sessions 3 --session-limit 300)
    set_tests_properties(AbiFuzz.FirstSessions PROPERTIES TIMEOUT 600
        ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy")
endif()
