# `cmake --install BUILD --prefix DIR`: what a host app links and ships, under one prefix:
#   lib/libpeepster.so                the module, exporting the C ABI alone
#   include/peepster/peepster.h       its header
#   share/peepster/assets/            sprites, rasters, sounds and music (found by default)
#   bin/peepster                      the program (run, bridge, check-config, contact-sheet)
#   lib/cmake/peepster/               find_package(peepster) -> peepster::peepster
#   lib/pkgconfig/peepster.pc         pkg-config --cflags --libs peepster
include(CMakePackageConfigHelpers)

set(PEEPSTER_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/peepster)

# The include folder comes with the target's own INSTALL_INTERFACE (src/CMakeLists.txt): naming it
# here again would list it twice in the exported target.
install(TARGETS peepster_shared EXPORT peepsterTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS peepster RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/peepster/peepster.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/peepster)
install(DIRECTORY ${PEEPSTER_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/peepster/assets
    PATTERN ".*.stamp" EXCLUDE)

install(EXPORT peepsterTargets NAMESPACE peepster:: FILE peepsterTargets.cmake
    DESTINATION ${PEEPSTER_CMAKE_DIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/peepsterConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/peepsterConfig.cmake
    INSTALL_DESTINATION ${PEEPSTER_CMAKE_DIR}
    PATH_VARS CMAKE_INSTALL_DATADIR)
# 0.x: a new minor version may change the interface.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/peepsterConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/peepsterConfig.cmake
    ${CMAKE_CURRENT_BINARY_DIR}/peepsterConfigVersion.cmake
    DESTINATION ${PEEPSTER_CMAKE_DIR})

# The .pc file finds its prefix from where it lies, so the installed tree can be moved.
file(RELATIVE_PATH PEEPSTER_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" PEEPSTER_PC_TO_PREFIX "${PEEPSTER_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/peepster.pc.in ${CMAKE_CURRENT_BINARY_DIR}/peepster.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/peepster.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
