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

# System libraries that an executable may take from their static archives.
#
# The app's own process starts faster with fewer shared libraries to map and bind before
# main(), so `tovira` links the libraries nothing else in the process shares (SQLite, ICU,
# libxml2, libjpeg, opencore-amrnb, liblzma) from their archives; the test executables keep
# the shared ones (one copy on disk instead of one per executable). The libraries Pango and
# Cairo link themselves (glib, cairo, fontconfig, freetype, zlib...) always stay shared.
#
# tovira_system_library(<name> PKG <pkg-config target> ARCHIVES <archive names...> LINK <more...>)
# defines tovira::<name>: the pkg-config target, or, for a target whose property
# TOVIRA_STATIC_LIBRARIES is true, the archives (found next to the shared library) followed by
# LINK (other tovira:: libraries or system libraries they need). Without the archives the
# shared library is used everywhere.
function(tovira_system_library name)
  cmake_parse_arguments(ARG "" "PKG" "ARCHIVES;LINK" ${ARGN})
  # Each archive is an imported static library needing the next one (the last needs LINK), so
  # the linker sees them in an order that resolves every symbol.
  set(archives)
  foreach(archive IN LISTS ARG_ARCHIVES)
    find_library(TOVIRA_ARCHIVE_${archive} NAMES lib${archive}.a)
    if(NOT TOVIRA_ARCHIVE_${archive})
      set(archives)
      break()
    endif()
    if(NOT TARGET tovira_archive_${archive})
      add_library(tovira_archive_${archive} STATIC IMPORTED GLOBAL)
      set_target_properties(tovira_archive_${archive} PROPERTIES IMPORTED_LOCATION ${TOVIRA_ARCHIVE_${archive}})
    endif()
    list(APPEND archives tovira_archive_${archive})
  endforeach()
  add_library(tovira_${name} INTERFACE)
  add_library(tovira::${name} ALIAS tovira_${name})
  get_target_property(includes ${ARG_PKG} INTERFACE_INCLUDE_DIRECTORIES)
  if(includes)
    target_include_directories(tovira_${name} SYSTEM INTERFACE ${includes})
  endif()
  if(archives)
    set(previous)
    foreach(archive IN LISTS archives)
      if(previous)
        set_property(TARGET ${previous} APPEND PROPERTY INTERFACE_LINK_LIBRARIES ${archive})
      endif()
      set(previous ${archive})
    endforeach()
    set_property(TARGET ${previous} APPEND PROPERTY INTERFACE_LINK_LIBRARIES ${ARG_LINK})
    list(GET archives 0 first)
    set(wanted "$<BOOL:$<TARGET_PROPERTY:TOVIRA_STATIC_LIBRARIES>>")
    target_link_libraries(tovira_${name} INTERFACE "$<${wanted}:${first}>" "$<$<NOT:${wanted}>:${ARG_PKG}>")
  else()
    target_link_libraries(tovira_${name} INTERFACE ${ARG_PKG})
  endif()
endfunction()
