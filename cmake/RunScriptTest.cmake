# Runs one script test (see MorvekScriptTest.cmake): cmake -DMVKSCRIPT=...
# -DSCRIPT=... [-DOPEN=...] [-DZOOM=...] [-DEXPECT=...] -DWORK=... -P this.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# A store in which the first-start question was answered.
set(values "")
if(SETTINGS)
  string(REPLACE "|" ";" settings "${SETTINGS}")
  string(APPEND values "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrevane\\MORVEK_Setings]\n")
  foreach(setting IN LISTS settings)
    string(FIND "${setting}" "=" at)
    string(SUBSTRING "${setting}" 0 ${at} name)
    math(EXPR after "${at} + 1")
    string(SUBSTRING "${setting}" ${after} -1 value)
    string(APPEND values "\"${name}\"=\"${value}\"\n")
  endforeach()
endif()
file(WRITE "${WORK}/registry.ini"
     "MORVEK REGISTRY 1\n${values}[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrevane\\MORVEK_Setings\\FileTypeSet]\nEND\n")
set(ENV{MORVEK_REGISTRY} "${WORK}/registry.ini")
set(ENV{XDG_DATA_HOME} "${WORK}/data")
set(ENV{XDG_CONFIG_HOME} "${WORK}/config")

set(arguments)
if(OPEN)
  list(APPEND arguments --open "${OPEN}")
endif()
if(ZOOM)
  list(APPEND arguments --zoom "${ZOOM}")
endif()
execute_process(COMMAND "${MVKSCRIPT}" ${arguments} "${SCRIPT}"
                WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE result
                OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
file(WRITE "${WORK}/output.txt" "${output}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "mvkscript ${SCRIPT} ended with ${result}:\n${errors}")
endif()
if(EXPECT)
  file(READ "${EXPECT}" expected)
  if(NOT output STREQUAL expected)
    execute_process(COMMAND diff -u "${EXPECT}" "${WORK}/output.txt" OUTPUT_VARIABLE difference)
    message(FATAL_ERROR "the output of ${SCRIPT} (${WORK}/output.txt) differs from ${EXPECT}:\n${difference}")
  endif()
endif()
