# The web module's libraries: static Emscripten builds of SDL2, SDL2_image, SDL2_ttf (with
# FreeType), SDL2_mixer and Box2D under PEEPSTER_WEB_PREFIX (scripts/web_deps.sh makes it), as
# the same targets the native build gets from Debian's packages.
if(NOT PEEPSTER_WEB_PREFIX OR NOT EXISTS "${PEEPSTER_WEB_PREFIX}/lib/libSDL2.a")
    message(FATAL_ERROR "PEEPSTER_WEB_PREFIX must name the prefix of scripts/web_deps.sh "
        "(build with `make web`)")
endif()
set(web_prefix "${PEEPSTER_WEB_PREFIX}")

# Not find_package(SDL2): the Emscripten sysroot's SDL2 package would turn it into its own port.
add_library(SDL2::SDL2 INTERFACE IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${web_prefix}/include/SDL2;${web_prefix}/include"
    INTERFACE_LINK_LIBRARIES "${web_prefix}/lib/libSDL2.a")

# The add-on libraries, in link order (each before what it needs). Their package files name
# PNG and JPEG libraries that the built-in stb_image decoders make unneeded, so they are not read.
add_library(PkgConfig::SDL2_EXTRA INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2_EXTRA PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${web_prefix}/include/SDL2"
    INTERFACE_LINK_LIBRARIES
        "${web_prefix}/lib/libSDL2_image.a;${web_prefix}/lib/libSDL2_ttf.a;${web_prefix}/lib/libfreetype.a;${web_prefix}/lib/libSDL2_mixer.a;${web_prefix}/lib/libSDL2.a")

add_library(box2d::box2d INTERFACE IMPORTED)
set_target_properties(box2d::box2d PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${web_prefix}/include"
    INTERFACE_LINK_LIBRARIES "${web_prefix}/lib/libbox2d.a")

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${web_prefix}/include")

# Single-threaded in the browser: the module's locks are taken but never contended.
add_library(Threads::Threads INTERFACE IMPORTED)

# C++ exceptions are part of the module's error handling (a configuration that does not parse
# is refused, not fatal), so they are caught in the browser too. -msimd128: the blits' vector
# paths; every browser that runs the page has WebAssembly SIMD.
add_compile_options(-fexceptions -msimd128)
add_link_options(-fexceptions)
# Emscripten's libc++ has coroutines only as std::experimental (see engine/time/routine.h).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
set(PEEPSTER_FONT_PATH "/peepster/font.ttf")
set(PEEPSTER_ASSET_DIR "/peepster/assets")
