# The random-call fuzzer of the C ABI (fuzz/abi_fuzz.cpp): a plain program on the shared library,
# built by every preset; scripts/abi_fuzz.sh runs the sanitizer build's for a while.
add_executable(abi_fuzz ${CMAKE_CURRENT_LIST_DIR}/abi_fuzz.cpp)
target_link_libraries(abi_fuzz PRIVATE peepster_shared nlohmann_json::nlohmann_json peepster_warnings)
