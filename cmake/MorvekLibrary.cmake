# One static library per source folder. Sources are collected by glob so that
# adding a file to a folder needs no edit here; CONFIGURE_DEPENDS re-runs the
# glob when files come or go. EXCLUDE names files (relative to DIR) that
# another library of the folder builds.
function(morvek_folder_library name)
  cmake_parse_arguments(ARG "" "DIR" "LINKS;EXCLUDE" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  file(GLOB sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp" "${ARG_DIR}/*.h")
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${ARG_DIR}/${excluded}")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# One test program per tests/<folder>, linked with the libraries it checks.
function(morvek_test_program name)
  cmake_parse_arguments(ARG "" "DIR" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE mvk_testsupport ${ARG_LINKS} GTest::gtest GTest::gmock)
  morvek_test_code(${name})
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;MORVEK_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures"
    TIMEOUT 600)
endfunction()

# Test code: compiled in unity batches like the libraries (a file-local
# helper name must be unique within its test program), over one precompiled
# header of GoogleTest, Qt and the standard library, and without
# optimisation: the code under test runs in the libraries, and optimising the
# test bodies' assertion macros under the sanitizers costs more build time
# than all the libraries together. Parsing the headers and instantiating
# GoogleTest's templates once per batch instead of once per file is most of
# what the test build costs.
function(morvek_test_code target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${MORVEK_UNITY} UNITY_BUILD_BATCH_SIZE 8)
  # A TEST_F class is global while its fixture usually sits in the file's
  # anonymous namespace; GCC warns about that once the file is included
  # into a unity source, although each fixture is used in its file only.
  # Clang has no such warning and would warn of the unknown option.
  target_compile_options(${target} PRIVATE -O0 $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  target_precompile_headers(${target} PRIVATE
    <gtest/gtest.h> <gmock/gmock.h>
    <QApplication> <QImage> <QString> <QWidget>
    <algorithm> <cmath> <functional> <memory> <string> <vector>)
endfunction()
