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

# The test properties that give a test the suite's MariaDB: the ctest fixture "mariadb",
# which starts the server before the test and stops it only after, and the server's folder
# (BILU_TEST_MARIADB_DIR). Only tests declared so get the folder; under ctest a test that
# opens the server without it fails at once (tests/support/mariadb.cpp), so a binary that
# forgets the declaration cannot run while the shared server is stopping.
function(bilu_mariadb_properties out)
  set(${out} FIXTURES_REQUIRED mariadb ENVIRONMENT "BILU_TEST_MARIADB_DIR=${PROJECT_BINARY_DIR}/test-mariadb"
      PARENT_SCOPE)
endfunction()

# One test executable per test folder. Widget tests run offscreen; tests that talk to
# MariaDB say MARIADB and share the server that the ctest fixture "mariadb" starts.
function(bilu_test name)
  cmake_parse_arguments(ARG "MARIADB" "" "DEPS;SOURCES" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} bilu_test_main)
  # One environment entry at most: a list value would be split into separate properties
  # on its way through gtest_discover_tests. The test main sets QT_QPA_PLATFORM itself.
  set(_props)
  if(ARG_MARIADB)
    bilu_mariadb_properties(_props)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${_props})
endfunction()

# A test program that needs a window system: one ctest test `test` that runs it whole under
# its private Xvfb with a window manager (tests/support/x11_main.cpp). MARIADB as for
# bilu_test.
#   bilu_x11_test(editors_x11_tests TEST editors.x11 TIMEOUT 180 MARIADB SOURCES ... DEPS ...)
function(bilu_x11_test name)
  cmake_parse_arguments(ARG "MARIADB" "TEST;TIMEOUT" "DEPS;SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} bilu_test_x11_main)
  add_test(NAME ${ARG_TEST} COMMAND ${name})
  set(_props TIMEOUT ${ARG_TIMEOUT})
  if(ARG_MARIADB)
    bilu_mariadb_properties(_server)
    list(APPEND _props ${_server})
  endif()
  set_tests_properties(${ARG_TEST} PROPERTIES ${_props})
endfunction()
