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
  morvek_library_header(${name})
endfunction()

# A library's code is compiled over one of two precompiled headers of the Qt
# and standard headers most files include: the window's libraries over one
# with Qt Widgets, the others over one with Qt Core and Gui only. Each is
# compiled once for all the libraries that use it; parsing those headers
# once per unity batch took a tenth of the libraries' build. A header
# compiled with one value of a macro is not used where the macro has another,
# so each has a target of its own with only Qt's definitions.
function(morvek_library_header target)
  get_target_property(links ${target} LINK_LIBRARIES)
  morvek_links_widgets(widgets ${links})
  if(widgets)
    morvek_header_target(mvk_widgetsheader Qt6::Widgets
      <QApplication> <QCheckBox> <QComboBox> <QDialog> <QDir> <QFile> <QFileInfo> <QFrame>
      <QHBoxLayout> <QKeyEvent> <QLabel> <QLineEdit> <QMenu> <QMouseEvent> <QPainter>
      <QPushButton> <QString> <QStringList> <QTimer> <QToolButton> <QVBoxLayout> <QWidget>
      <algorithm> <array> <cmath> <cstdint> <functional> <memory> <optional> <string> <vector>)
    target_precompile_headers(${target} REUSE_FROM mvk_widgetsheader)
  else()
    morvek_header_target(mvk_coreheader Qt6::Gui
      <QByteArray> <QDir> <QFile> <QFileInfo> <QPoint> <QRect> <QString> <QStringList>
      <algorithm> <array> <cmath> <cstdint> <functional> <memory> <optional> <span> <string>
      <string_view> <vector>)
    target_precompile_headers(${target} REUSE_FROM mvk_coreheader)
  endif()
endfunction()

# Sets OUT to TRUE when the libraries given, or the project's libraries
# among them through what they link, include Qt Widgets.
function(morvek_links_widgets out)
  set(found FALSE)
  foreach(library IN LISTS ARGN)
    if(library STREQUAL "Qt6::Widgets")
      set(found TRUE)
    elseif(TARGET "${library}" AND library MATCHES "^mvk")
      get_target_property(links "${library}" INTERFACE_LINK_LIBRARIES)
      if(links)
        morvek_links_widgets(found ${links})
      endif()
    endif()
    if(found)
      break()
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# morvek_header_target(NAME LIBRARIES HEADERS...): the target that compiles
# a precompiled header of HEADERS (found through LIBRARIES) for other targets
# to use, made by the first call.
function(morvek_header_target name libraries)
  if(TARGET ${name})
    return()
  endif()
  set(source "${PROJECT_BINARY_DIR}/${name}.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "// The precompiled header ${name}.\n")
  add_library(${name} OBJECT "${source}")
  target_link_libraries(${name} PRIVATE ${libraries})
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

# One test program per tests/<folder>, linked with the libraries it checks.
# With SHARDS N its cases run as the N tests NAME_0 .. NAME_<N-1>, each a
# GoogleTest shard: a program that takes several times as long as the
# others would otherwise keep one core busy long after the rest of a run
# has ended on the others.
function(morvek_test_program name)
  cmake_parse_arguments(ARG "" "DIR;SHARDS" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE mvk_testsupport ${ARG_LINKS} GTest::gtest GTest::gmock)
  morvek_test_code(${name})
  set(environment "QT_QPA_PLATFORM=offscreen;MORVEK_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures")
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 600)
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE 0 ${last})
    add_test(NAME ${name}_${shard} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name}_${shard} PROPERTIES
      ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}" TIMEOUT 600)
  endforeach()
endfunction()

# Test code: compiled in unity batches like the libraries (a file-local
# helper name must be unique within its test program), over one precompiled
# header of GoogleTest, Qt and the standard library, and without
# optimisation: the code under test runs in the libraries, and optimising the
# test bodies' assertion macros under the sanitizers costs more build time
# than all the libraries together. Parsing the headers and instantiating
# GoogleTest's templates once per batch instead of once per file is most of
# what the test build costs. The header is compiled once for all test
# programs (compiling it for each took a fifth of the test code's build), by
# a target without the definitions that differ between the programs.
function(morvek_test_code target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${MORVEK_UNITY} UNITY_BUILD_BATCH_SIZE 8)
  # A TEST_F class is global while its fixture usually sits in the file's
  # anonymous namespace; GCC warns about that once the file is included
  # into a unity source, although each fixture is used in its file only.
  # Clang has no such warning and would warn of the unknown option.
  set(options -O0 $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  target_compile_options(${target} PRIVATE ${options})
  if(NOT TARGET mvk_testheader)
    morvek_header_target(mvk_testheader "GTest::gtest;GTest::gmock;Qt6::Widgets"
      <gtest/gtest.h> <gmock/gmock.h>
      <QApplication> <QImage> <QString> <QWidget>
      <algorithm> <cmath> <functional> <memory> <string> <vector>)
    target_compile_options(mvk_testheader PRIVATE ${options})
  endif()
  target_precompile_headers(${target} REUSE_FROM mvk_testheader)
  # No test declares a QObject: the moc step's source is empty, and loading
  # the header for it took longer than anything else in it.
  set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp"
                              PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# Turns moc off for every target under DIR (and its subfolders) that has no
# source declaring a QObject, a gadget or a namespace for moc, nor including
# a file moc writes. Each target with moc on costs a moc scan and the compile
# of its source over the precompiled header even when that source is empty,
# and most targets, every test program among them, have nothing for moc.
# Called once, after every folder is added. The sources are read when cmake
# runs: a new file runs it again through the globs, but a QObject added to a
# file of a target that had none needs cmake run again by hand (the link
# then misses the class's vtable).
function(morvek_moc_only_where_needed dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(automoc ${target} AUTOMOC)
    get_target_property(type ${target} TYPE)
    if(NOT automoc OR type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(needs_moc FALSE)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}")
      if(EXISTS "${source}")
        file(STRINGS "${source}" moc_lines REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|#include +[\"<](moc_[^\">]*|[^\">]*\\.moc)[\">]")
        if(moc_lines)
          set(needs_moc TRUE)
          break()
        endif()
      endif()
    endforeach()
    if(NOT needs_moc)
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    morvek_moc_only_where_needed("${subdir}")
  endforeach()
endfunction()
