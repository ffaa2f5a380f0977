# Flags our targets share: rs_warnings for every target, rs_flags adds the sanitizers of the test
# build. The package generator is a build tool: it takes rs_warnings only and is always optimised.
add_library(rs_warnings INTERFACE)
target_compile_options(rs_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wno-unused-parameter)
if(REEFSHOT_WERROR)
  target_compile_options(rs_warnings INTERFACE -Werror)
endif()

add_library(rs_flags INTERFACE)
target_link_libraries(rs_flags INTERFACE rs_warnings)
if(REEFSHOT_SANITIZE)
  target_compile_options(rs_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(rs_flags INTERFACE -fsanitize=address,undefined)
endif()
# GCC 12 warns about its own inlined std::string code in optimised builds (GCC bug 105651).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(rs_warnings INTERFACE -Wno-restrict)
endif()
