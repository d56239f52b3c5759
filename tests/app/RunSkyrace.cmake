# Runs the program as a player or CI would and checks both what it printed and
# how it ended: output that looks right from a run that then crashed or
# failed is a failure.
#   cmake -DEXE=... -DDATA_DIR=... -DSTATUS=N -DEXPECT=regex -P RunSkyrace.cmake -- args...
include(${CMAKE_CURRENT_LIST_DIR}/ScriptArguments.cmake)

list(JOIN args " " shown)

file(REMOVE_RECURSE "${DATA_DIR}")  # each run starts from fresh saved data
execute_process(COMMAND "${EXE}" --data-dir "${DATA_DIR}" ${args}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
if(NOT status STREQUAL "${STATUS}")
  message(FATAL_ERROR "skyrace ${shown} ended with status '${status}', expected ${STATUS}")
endif()
if(NOT output MATCHES "${EXPECT}")
  message(FATAL_ERROR "skyrace ${shown}: the output does not match '${EXPECT}'")
endif()
