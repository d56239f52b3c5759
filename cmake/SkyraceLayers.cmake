# Which library may include (and link) which. Every library's include root is
# the repository root, so a compiler alone would accept any include; the
# build enforces the directions instead:
#   - at configure time, sky_library refuses a link the table does not allow;
#   - at build time, the target sky_layering scans every source of the
#     libraries and the program for `#include "..."` and fails the build on an
#     include of a library the table does not allow. Every library depends on
#     it, so nothing compiles past a wrong include.
# docs/ARCHITECTURE.md explains the directions.
#
# sky_layer(MODULE OWNS prefixes... USES modules...)
#   OWNS  path prefixes from the repository root: "engine/core/" (a folder)
#         or "engine/core/Log." (one file pair); the longest match owns a file.
#   USES  the modules it may include directly; what they may use follows.

function(sky_layer module)
  cmake_parse_arguments(ARG "" "" "OWNS;USES" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY SKY_LAYER_MODULES ${module})
  set_property(GLOBAL PROPERTY SKY_LAYER_OWNS_${module} ${ARG_OWNS})
  set_property(GLOBAL PROPERTY SKY_LAYER_USES_${module} ${ARG_USES})
endfunction()

# ---- the engine: knows nothing of the game ----
sky_layer(eng_log      OWNS engine/core/Log. engine/core/DispatchQueue.)
# Libraries opened at run time, and SDL's function table.
sky_layer(eng_dynlib   OWNS engine/platform/SharedLibrary. engine/platform/SdlApi.)
sky_layer(eng_math     OWNS engine/math/)
sky_layer(eng_store    OWNS engine/store/      USES eng_log)
sky_layer(eng_core     OWNS engine/core/       USES eng_log eng_math eng_store)
sky_layer(eng_data     OWNS engine/data/       USES eng_core eng_math)
sky_layer(eng_physics  OWNS engine/physics/    USES eng_core)
sky_layer(eng_render   OWNS engine/render/     USES eng_core eng_dynlib)
sky_layer(eng_camera   OWNS engine/camera/     USES eng_core eng_render)
sky_layer(eng_anim     OWNS engine/anim/       USES eng_core eng_camera eng_data)
sky_layer(eng_audio    OWNS engine/audio/      USES eng_core eng_dynlib)
sky_layer(eng_input    OWNS engine/input/      USES eng_core eng_data eng_dynlib)
sky_layer(eng_ui       OWNS engine/ui/         USES eng_core eng_render eng_input eng_data)
sky_layer(eng_platform OWNS engine/platform/   USES eng_log eng_store eng_dynlib)
set(SKY_ENGINE eng_log eng_dynlib eng_math eng_store eng_core eng_data eng_physics eng_render eng_camera eng_anim eng_audio
  eng_input eng_ui eng_platform)

# ---- the outside SDKs' shapes: the log and dispatch queue only ----
sky_layer(sky_ads_sdk          OWNS services/ads/sdk/          USES eng_log)
sky_layer(sky_analytics_sdk    OWNS services/analytics/sdk/    USES eng_log)
sky_layer(sky_remoteconfig_sdk OWNS services/remoteconfig/sdk/ USES eng_log eng_dynlib)
set(SKY_SDKS sky_ads_sdk sky_analytics_sdk sky_remoteconfig_sdk)

# ---- the game's subsystems, lowest first ----
# services: the ad facade and handler, analytics logger, remote configuration.
sky_layer(services   OWNS services/ads/ services/analytics/ services/remoteconfig/ USES ${SKY_ENGINE} ${SKY_SDKS})
# shared: the statics and small components the subsystems above reach each
# other through (the level controller's state, the course).
sky_layer(sky_shared OWNS shared/ USES ${SKY_ENGINE} services)
sky_layer(sky_flight OWNS flight/ USES ${SKY_ENGINE} sky_shared sky_meta services)
sky_layer(sky_meta   OWNS meta/   USES ${SKY_ENGINE} ${SKY_SDKS} sky_shared services)
sky_layer(sky_play   OWNS play/   USES ${SKY_ENGINE} sky_shared sky_flight sky_meta services)

# ---- content and the program ----
sky_layer(content_sounds OWNS content/sounds/ USES eng_audio)
sky_layer(content_common OWNS content/common/ USES ${SKY_ENGINE})
sky_layer(content_demo   OWNS content/demo/   USES ${SKY_ENGINE} content_common sky_flight)
# content/, content/game/ and content/menu/ are one layer: the data readers and
# the builders that turn the data into scenes use each other.
sky_layer(content        OWNS content/        USES ${SKY_ENGINE} content_demo content_sounds content_common
  sky_play sky_flight sky_meta sky_shared services)
sky_layer(skyrace_app    OWNS app/            USES content ${SKY_SDKS})

# ---- closures: a module may use what it uses, and what those may ----
get_property(_modules GLOBAL PROPERTY SKY_LAYER_MODULES)
foreach(_m IN LISTS _modules)
  set(_reach ${_m})
  get_property(_todo GLOBAL PROPERTY SKY_LAYER_USES_${_m})
  while(_todo)
    list(POP_FRONT _todo _u)
    if(NOT _u IN_LIST _reach)
      list(APPEND _reach ${_u})
      get_property(_more GLOBAL PROPERTY SKY_LAYER_USES_${_u})
      list(APPEND _todo ${_more})
    endif()
  endwhile()
  set_property(GLOBAL PROPERTY SKY_LAYER_REACH_${_m} ${_reach})
endforeach()

# Configure-time half: called by sky_library for each of its links.
function(sky_layer_check_link name dep)
  get_property(_modules GLOBAL PROPERTY SKY_LAYER_MODULES)
  if(NOT name IN_LIST _modules OR NOT dep IN_LIST _modules)
    return()  # third-party libraries, or a library the table does not name
  endif()
  get_property(_reach GLOBAL PROPERTY SKY_LAYER_REACH_${name})
  if(NOT dep IN_LIST _reach)
    message(FATAL_ERROR "layering: ${name} links ${dep}, which cmake/SkyraceLayers.cmake does not let it use "
      "(see docs/ARCHITECTURE.md)")
  endif()
endfunction()

# Build-time half: the table for the scan, and the target every library waits for.
set(_table "${CMAKE_BINARY_DIR}/layering/table.cmake")
set(_text "set(SKY_LAYER_MODULES \"${_modules}\")\n")
foreach(_m IN LISTS _modules)
  get_property(_owns GLOBAL PROPERTY SKY_LAYER_OWNS_${_m})
  get_property(_reach GLOBAL PROPERTY SKY_LAYER_REACH_${_m})
  string(APPEND _text "set(SKY_LAYER_OWNS_${_m} \"${_owns}\")\nset(SKY_LAYER_REACH_${_m} \"${_reach}\")\n")
endforeach()
file(GLOB_RECURSE _scanned CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
  ${PROJECT_SOURCE_DIR}/engine/*.h ${PROJECT_SOURCE_DIR}/engine/*.cpp
  ${PROJECT_SOURCE_DIR}/services/*.h ${PROJECT_SOURCE_DIR}/services/*.cpp
  ${PROJECT_SOURCE_DIR}/shared/*.h ${PROJECT_SOURCE_DIR}/shared/*.cpp
  ${PROJECT_SOURCE_DIR}/flight/*.h ${PROJECT_SOURCE_DIR}/flight/*.cpp
  ${PROJECT_SOURCE_DIR}/meta/*.h ${PROJECT_SOURCE_DIR}/meta/*.cpp
  ${PROJECT_SOURCE_DIR}/play/*.h ${PROJECT_SOURCE_DIR}/play/*.cpp
  ${PROJECT_SOURCE_DIR}/content/*.h ${PROJECT_SOURCE_DIR}/content/*.cpp
  ${PROJECT_SOURCE_DIR}/app/*.h ${PROJECT_SOURCE_DIR}/app/*.cpp)
string(APPEND _text "set(SKY_LAYER_FILES \"${_scanned}\")\n")
file(CONFIGURE OUTPUT ${_table} CONTENT "${_text}")

set(_stamp "${CMAKE_BINARY_DIR}/layering/checked.stamp")
list(TRANSFORM _scanned PREPEND "${PROJECT_SOURCE_DIR}/" OUTPUT_VARIABLE _scanned_abs)
add_custom_command(OUTPUT ${_stamp}
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DTABLE=${_table} -DSTAMP=${_stamp}
          -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
  DEPENDS ${_scanned_abs} ${_table} ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
  COMMENT "Checking include directions (cmake/SkyraceLayers.cmake)"
  VERBATIM)
add_custom_target(sky_layering DEPENDS ${_stamp})
