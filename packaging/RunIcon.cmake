# Runs the icon renderer (it needs a display): on the display there is, else
# under xvfb-run. Fails, saying why, when neither serves.
#   cmake -DTOOL=... -DOUT=... -DSIZE=N -DCONTENT=DIR [-DXVFB_RUN=...] -P RunIcon.cmake
set(command "${TOOL}" "${OUT}" "${SIZE}" "${CONTENT}")
set(status "no display")
if(NOT "$ENV{DISPLAY}" STREQUAL "")
  execute_process(COMMAND ${command} RESULT_VARIABLE status)
endif()
if(NOT status STREQUAL "0")
  if(NOT XVFB_RUN)
    message(FATAL_ERROR "skyrace-icon: ${status}; the icon is drawn by the game's renderer and needs a display: "
                        "set DISPLAY or install xvfb (xvfb-run)")
  endif()
  execute_process(COMMAND "${XVFB_RUN}" -a -s "-screen 0 640x480x24" ${command} RESULT_VARIABLE status)
endif()
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "skyrace-icon failed (${status}); no icon was made")
endif()
