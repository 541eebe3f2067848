# The fuzz tree, configured instead of the whole project when VEMRA_FUZZ is on (tools/fuzz).
# Everything in it is built with AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's
# coverage; the targets link libFuzzer's main. No GTK or WebKit: a target compiles the few
# project sources it needs (vemra_fuzz_target's SOURCES) or links the libraries made here.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "VEMRA_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++-19)")
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc)
pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0 gio-2.0 gobject-2.0)
find_package(nlohmann_json 3 REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenSSL 3 REQUIRED)

add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
include_directories(${CMAKE_SOURCE_DIR})

add_subdirectory(platform/common)
add_subdirectory(platform/glob)
add_subdirectory(platform/url)
add_subdirectory(tests/fuzz)
