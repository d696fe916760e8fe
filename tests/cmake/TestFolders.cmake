# dusktown_test_folders(ROOT dir PREFIX name LIBS lib... [LOWER]): every folder
# ROOT/<Folder> becomes the test program <PREFIX>_<Folder> (lower-cased with LOWER)
# built from the .cpp files below it and linked with LIBS, where "<folder>" in a
# library name stands for the folder's own name. A folder with its own
# CMakeLists.txt defines its own programs.
#
# Both the list of folders and each folder's files are globbed with
# CONFIGURE_DEPENDS, so the build re-runs CMake when a test folder or file is
# added: `make test` never skips a new folder silently.
function(dusktown_test_folders)
  cmake_parse_arguments(ARG "LOWER" "ROOT;PREFIX" "LIBS" ${ARGN})
  file(GLOB dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${ARG_ROOT}/*)
  foreach(dir ${dirs})
    if(NOT IS_DIRECTORY ${dir})
      continue()
    endif()
    get_filename_component(folder ${dir} NAME)
    if(EXISTS "${dir}/CMakeLists.txt")
      add_subdirectory(${dir})
      continue()
    endif()
    set(name ${folder})
    if(ARG_LOWER)
      string(TOLOWER ${folder} name)
    endif()
    string(REPLACE "<folder>" "${folder}" libs "${ARG_LIBS}")
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(srcs)
      dusktown_module_test(${ARG_PREFIX}_${name} SOURCES ${srcs} LIBS ${libs})
    endif()
  endforeach()
endfunction()
