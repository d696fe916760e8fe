# Proves that a test folder or file added after the first configure is built by
# the next plain build, without running CMake by hand: a throw-away project uses
# TestFolders.cmake on its own small test tree, is built, grows a folder and a
# file, and is built again. Run with -DWORK=<scratch folder> -P.
cmake_minimum_required(VERSION 3.25)
set(module ${CMAKE_CURRENT_LIST_DIR}/TestFolders.cmake)
set(src ${WORK}/src)
set(bin ${WORK}/bin)
file(REMOVE_RECURSE ${WORK})
file(WRITE ${src}/CMakeLists.txt "
cmake_minimum_required(VERSION 3.25)
project(discovery CXX)
function(dusktown_module_test name)
  cmake_parse_arguments(ARG \"\" \"\" \"SOURCES;LIBS\" \${ARGN})
  add_executable(\${name} \${ARG_SOURCES})
endfunction()
include(${module})
dusktown_test_folders(ROOT \${CMAKE_SOURCE_DIR}/game PREFIX test_game LIBS unused LOWER)
")
file(WRITE ${src}/game/Data/DataTest.cpp "int main() { return 0; }\n")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed:\n${out}")
  endif()
endfunction()

run(${CMAKE_COMMAND} -S ${src} -B ${bin} -G Ninja)
run(${CMAKE_COMMAND} --build ${bin})
if(NOT EXISTS ${bin}/test_game_data)
  message(FATAL_ERROR "the first build made no test_game_data")
endif()

# One at a time: either change alone makes CMake look again at everything.
file(WRITE ${src}/game/Buildings/TowerTest.cpp "int main() { return 0; }\n")
run(${CMAKE_COMMAND} --build ${bin})
if(NOT EXISTS ${bin}/test_game_buildings)
  message(FATAL_ERROR "a new test folder was not built by the next build")
endif()
file(WRITE ${src}/game/Data/MoreTest.cpp "int Helper() { return 1; }\n")
run(${CMAKE_COMMAND} --build ${bin})
file(GLOB_RECURSE objects ${bin}/*MoreTest.cpp.o)
if(NOT objects)
  message(FATAL_ERROR "a new test file in a known folder was not built by the next build")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "new test folders and files are built without re-running CMake")
