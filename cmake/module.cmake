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
  # Each test takes one of the build's "cpu" slots (ctest-resources.json, two per core), so
  # ctest -j can run more tests than cores: the tests of REEFSHOT_WAITING_TESTS (a gtest filter)
  # mostly wait on a clock or a slow peer and take none. Plain names: the printed parameter
  # values hold pointers.
  set(discover DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
  if(REEFSHOT_WAITING_TESTS)
    gtest_discover_tests(test_${folder} ${discover} TEST_FILTER "${REEFSHOT_WAITING_TESTS}")
    gtest_discover_tests(test_${folder} ${discover} TEST_FILTER "-${REEFSHOT_WAITING_TESTS}"
      PROPERTIES RESOURCE_GROUPS cpu:1)
  else()
    gtest_discover_tests(test_${folder} ${discover} PROPERTIES RESOURCE_GROUPS cpu:1)
  endif()
endfunction()

# The cpu slots ctest hands out (the test preset reads this file): two per core this process may
# use (nproc follows taskset; CMake's count does not), as a test spends part of its time starting
# its process and on files.
function(rs_test_resources)
  execute_process(COMMAND nproc OUTPUT_VARIABLE cores OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed)
  if(failed)
    cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
  endif()
  math(EXPR slots "2 * ${cores}")
  file(WRITE ${CMAKE_BINARY_DIR}/ctest-resources.json
    "{\"version\": {\"major\": 1, \"minor\": 0},\n \"local\": [{\"cpu\": [{\"id\": \"0\", \"slots\": ${slots}}]}]}\n")
endfunction()
