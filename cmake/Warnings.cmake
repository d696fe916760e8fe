# dusktown_warnings(target): the house warning set, errors in CI.
function(dusktown_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
                         -Wnon-virtual-dtor -Woverloaded-virtual -Wno-missing-field-initializers)
  if(DUSKTOWN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # With optimisation (and with the sanitizers' instrumentation) g++ 12 reports
    # overlaps, overflows and uninitialised reads inside the standard library that
    # cannot happen; in those builds they stay warnings, not errors.
    target_compile_options(${target} PRIVATE
      $<$<CONFIG:Release,RelWithDebInfo,Asan>:-Wno-error=restrict -Wno-error=stringop-overflow
        -Wno-error=array-bounds -Wno-error=maybe-uninitialized>)
  endif()
endfunction()

# dusktown_module_test(name SOURCES... LIBS...): one test executable per module.
function(dusktown_module_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} dusktown_test_support GTest::gtest GTest::gmock
                        GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE DUSKTOWN_TEST_ASSETS="${DUSKTOWN_SOURCE_ASSETS}")
  dusktown_warnings(${name})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  # Tests that start Xvfb take turns: two `xvfb-run -a` starting at once can pick
  # the same display number, and one of them fails.
  set(lock "")
  if(ARG_LABEL STREQUAL "render")
    set(lock RESOURCE_LOCK xvfb)
  endif()
  gtest_discover_tests(${name} NO_PRETTY_VALUES PROPERTIES LABELS ${ARG_LABEL} TIMEOUT 120 ${lock}
                       DISCOVERY_TIMEOUT 60)
endfunction()
