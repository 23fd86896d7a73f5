# Shared CMake helpers.

# tovira_test(<name> SOURCES <files...> LIBS <libs...>)
# One GoogleTest executable per area, its cases registered with ctest one by one.
function(tovira_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE TOVIRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "TOVIRA_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
