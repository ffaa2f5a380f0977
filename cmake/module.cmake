# rs_module(NAME DEPS...): one static library per folder of src/, built from every
# source in it. A folder without sources yet becomes an interface library.
function(rs_module name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  if(sources)
    add_library(rs_${name} STATIC ${sources})
    target_include_directories(rs_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(rs_${name} PUBLIC rs_flags ${ARGN})
  else()
    add_library(rs_${name} INTERFACE)
    target_include_directories(rs_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(rs_${name} INTERFACE rs_flags ${ARGN})
  endif()
endfunction()

# rs_test(FOLDER LIBS...): one GoogleTest executable per folder of tests/. Its main (tests/support)
# gives the tests the build tree's paths and the headless SDL drivers.
function(rs_test folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${folder} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
  target_include_directories(test_${folder} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(test_${folder} PRIVATE ${ARGN} GTest::gtest GTest::gmock)
  target_compile_definitions(test_${folder} PRIVATE
    REEFSHOT_TEST_PACKAGE="${REEFSHOT_PACKAGE_DIR}"
    REEFSHOT_TEST_BIN="${CMAKE_BINARY_DIR}/src/reefshot"
    REEFSHOT_TEST_SOURCE="${PROJECT_SOURCE_DIR}")
  add_dependencies(test_${folder} package)
  gtest_discover_tests(test_${folder} DISCOVERY_TIMEOUT 60)
endfunction()
