# Fails when a source of the program still tells the user that a command or
# a setting is not there yet: every reachable branch does what it is for,
# and one that cannot be reached says nothing.
#
#   cmake -DSOURCE_DIR=<checkout> -P CheckNoStandInTexts.cmake
set(stand_in "まだ使用できません")
set(found "")
foreach(folder automation browsers commands core dialoglib digitizer files macros mainwindow operations
               platform printing shadow survey tools viewercontrol)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
  foreach(source ${sources})
    file(STRINGS "${source}" lines ENCODING UTF-8 REGEX "${stand_in}")
    if(lines)
      list(APPEND found "${source}")
    endif()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " listed)
  message(FATAL_ERROR "stand-in texts left in:\n  ${listed}")
endif()
