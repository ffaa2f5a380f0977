# The fuzz preset includes this at project(): once every library of the game exists, instrument
# them for coverage and add the fuzz targets.
set(REEFSHOT_FUZZ_TARGETS ${CMAKE_CURRENT_LIST_DIR}/targets.cmake)
cmake_language(DEFER CALL include ${REEFSHOT_FUZZ_TARGETS})
