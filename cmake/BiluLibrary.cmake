# One static library per source folder; sources are the folder's own .cpp/.h files.
function(bilu_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# A library the program links, found through pkg-config as the imported target
# PkgConfig::<prefix>. Without it the configure stops, naming it and the Debian package
# that brings it (scripts/deps installs them all).
#   bilu_find_pkg(LIBZIP libzip-dev libzip)
function(bilu_find_pkg prefix debian_package)
  pkg_check_modules(${prefix} IMPORTED_TARGET ${ARGN})
  if(NOT ${prefix}_FOUND)
    list(JOIN ARGN ", " _modules)
    message(FATAL_ERROR "Bilu links ${_modules}, which pkg-config cannot find: install ${debian_package} "
                        "(scripts/deps installs every package Bilu builds with)")
  endif()
endfunction()

# One test executable per test folder. Widget tests run offscreen; tests that
# talk to MariaDB share the server that the ctest fixture "mariadb" starts.
function(bilu_test name)
  cmake_parse_arguments(ARG "MARIADB" "" "DEPS;SOURCES" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} bilu_test_main)
  # One environment entry only: a list value would be split into separate properties on
  # its way through gtest_discover_tests. The test main sets QT_QPA_PLATFORM itself.
  set(_props ENVIRONMENT "BILU_TEST_MARIADB_DIR=${PROJECT_BINARY_DIR}/test-mariadb")
  if(ARG_MARIADB)
    list(APPEND _props FIXTURES_REQUIRED mariadb)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${_props})
endfunction()
