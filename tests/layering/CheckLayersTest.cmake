# cmake -DCHECKER=<CheckLayers.cmake> -DTABLE=<table.cmake> -DFIXTURE=<dir> -DWORK=<dir> -P CheckLayersTest.cmake
# Runs the include scan over a small tree with known faults: it must fail and
# name exactly the includes against the directions, and pass once they go.
cmake_minimum_required(VERSION 3.25)

function(scan files out_result out_text)
  file(WRITE ${WORK}/table.cmake "include(${TABLE})\nset(SKY_LAYER_FILES \"${files}\")\n")
  file(REMOVE ${WORK}/stamp)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -DTABLE=${WORK}/table.cmake -DSTAMP=${WORK}/stamp
                          -P ${CHECKER}
                  RESULT_VARIABLE result ERROR_VARIABLE text OUTPUT_QUIET)
  string(REGEX REPLACE "[ \n]+" " " text "${text}")
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

set(all engine/core/Upward.cpp flight/Sideways.cpp play/Downward.cpp services/ads/sdk/IntoTests.cpp)
scan("${all}" result text)
if(result EQUAL 0 OR EXISTS ${WORK}/stamp)
  message(FATAL_ERROR "the scan passed a tree with upward includes")
endif()
foreach(expected
    "engine/core/Upward.cpp includes play/GameManager.h: eng_core may not use sky_play"
    "flight/Sideways.cpp includes play/HUDHandle.h: sky_flight may not use sky_play"
    "services/ads/sdk/IntoTests.cpp includes engine/core/Engine.h: sky_ads_sdk may not use eng_core"
    "services/ads/sdk/IntoTests.cpp includes tests/support/TempDir.h, which belongs to no library a library may use")
  string(FIND "${text}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the scan did not report: ${expected}\nit said: ${text}")
  endif()
endforeach()
foreach(allowed "Scene.h:" "GameManagerState.h:" "Log.h:" "Downward.cpp")
  string(FIND "${text}" "${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the scan reported an allowed include (${allowed}): ${text}")
  endif()
endforeach()

scan("play/Downward.cpp" result text)
if(NOT result EQUAL 0 OR NOT EXISTS ${WORK}/stamp)
  message(FATAL_ERROR "the scan failed a tree whose includes all point down: ${text}")
endif()
