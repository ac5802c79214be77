# Script tests: a script of tools/mvkscript run against the real main window.
#
#   morvek_script_test(NAME SCRIPT [OPEN FILE] [ZOOM N] [EXPECT FILE]
#                      [SETTINGS NAME=VALUE ...] [SHAPE_FOLDERS DIR ...])
#
# runs `mvkscript [--open FILE] [--zoom N] SCRIPT` in a fresh folder (its
# own settings store and data folder, so a `save` with a relative name lands
# there) and passes when the script passes. With EXPECT, or when a file
# beside SCRIPT has its name with the extension .out, the printed drawing and
# status lines must equal that file. Relative OPEN files are taken from
# tests/fixtures. The source folder in the output reads
# "@PROJECT_SOURCE_DIR@", so that a drawing naming a fixture file by its full
# path compares alike in every checkout. SETTINGS are string values of the
# program's settings key in the fresh store (the shape folders, for
# example). SHAPE_FOLDERS is the shape browser's remembered answer of a
# drive search (kind 1, "." for the fresh folder), so that opening the
# browser does not walk the whole disk.
set(MORVEK_SCRIPT_RUNNER "${CMAKE_CURRENT_LIST_DIR}/RunScriptTest.cmake")

function(morvek_script_test name script)
  cmake_parse_arguments(ARG "" "OPEN;ZOOM;EXPECT" "SETTINGS;SHAPE_FOLDERS" ${ARGN})
  string(REPLACE ";" "|" settings "${ARG_SETTINGS}")
  string(REPLACE ";" "|" shape_folders "${ARG_SHAPE_FOLDERS}")
  if(NOT ARG_EXPECT)
    get_filename_component(script_dir "${script}" DIRECTORY)
    get_filename_component(script_stem "${script}" NAME_WLE)
    if(EXISTS "${script_dir}/${script_stem}.out")
      set(ARG_EXPECT "${script_dir}/${script_stem}.out")
    endif()
  endif()
  if(ARG_OPEN AND NOT IS_ABSOLUTE "${ARG_OPEN}")
    set(ARG_OPEN "${PROJECT_SOURCE_DIR}/tests/fixtures/${ARG_OPEN}")
  endif()
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND}
                   "-DMVKSCRIPT=$<TARGET_FILE:mvkscript>"
                   "-DSCRIPT=${script}"
                   "-DOPEN=${ARG_OPEN}"
                   "-DZOOM=${ARG_ZOOM}"
                   "-DEXPECT=${ARG_EXPECT}"
                   "-DSETTINGS=${settings}"
                   "-DSHAPE_FOLDERS=${shape_folders}"
                   "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}"
                   "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/script_tests/${name}"
                   -P "${MORVEK_SCRIPT_RUNNER}")
  set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()

# Every tests/scripts/<folder>/*.mvks becomes the test script_<folder>_<name>.
function(morvek_script_folders)
  file(GLOB folders LIST_DIRECTORIES true "${PROJECT_SOURCE_DIR}/tests/scripts/*")
  foreach(folder ${folders})
    if(IS_DIRECTORY "${folder}")
      get_filename_component(kind "${folder}" NAME)
      file(GLOB scripts CONFIGURE_DEPENDS "${folder}/*.mvks")
      foreach(script ${scripts})
        get_filename_component(stem "${script}" NAME_WE)
        morvek_script_test(script_${kind}_${stem} "${script}")
      endforeach()
    endif()
  endforeach()
endfunction()
