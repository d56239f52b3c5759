include(GoogleTest)
include(SkyraceLayers)

# -Wall -Wextra for the code we compile, given privately so nothing that links
# our libraries inherits them. Warnings are errors only where CI asks for it
# (CMAKE_COMPILE_WARNING_AS_ERROR).
add_library(sky_warnings INTERFACE)
target_compile_options(sky_warnings INTERFACE -Wall -Wextra)

# Our own modules that programs open at run time (the HTTP module,
# services/remoteconfig/sdk/http) live in lib/skyrace, in the build folder as
# once installed: the program (build/app, or games/ or bin/ installed) finds
# them at ../lib/skyrace from its own folder. Test programs, which live
# deeper, find them through a RUNPATH (sky_test); the game gets none, so its
# start-up searches no extra folder for the libraries it links.
set(SKYRACE_MODULE_INSTALL_DIR lib/skyrace)
set(SKYRACE_MODULE_BUILD_DIR ${CMAKE_BINARY_DIR}/${SKYRACE_MODULE_INSTALL_DIR})

# sky_library(NAME SOURCES... PUBLIC_DEPS... DEPS...): one static library per module.
# Headers are included by their path from the repository root ("engine/core/Scene.h").
#   PUBLIC_DEPS  what the library's own headers include: its users get them too
#   DEPS         what only its sources use: linked privately
# Links and includes must follow cmake/SkyraceLayers.cmake; the library waits
# for the include scan (sky_layering) before it compiles.
function(sky_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;DEPS" ${ARGN})
  foreach(dep IN LISTS ARG_PUBLIC_DEPS ARG_DEPS)
    sky_layer_check_link(${name} ${dep})
  endforeach()
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS} sky_warnings)
    add_dependencies(${name} sky_layering)
  else()  # a module still without sources: headers only
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_DEPS} ${ARG_DEPS})
  endif()
endfunction()

# The main() of every test program: resets the game's statics around each case.
add_library(sky_test_main OBJECT ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
target_include_directories(sky_test_main PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(sky_test_main PRIVATE GTest::gtest sky_warnings)

# sky_test(NAME LABEL label [WINDOWED] SOURCES... DEPS ...): one GoogleTest
# program whose cases CTest runs one by one ("NAME.Suite.Case"), each labelled
# with the program's top-level folder, and "windowed" when it opens a window.
# The cases are listed when ctest runs (not at build time), so building needs
# no display.
function(sky_test name)
  cmake_parse_arguments(ARG "WINDOWED" "LABEL" "SOURCES;DEPS" ${ARGN})
  foreach(src IN LISTS ARG_SOURCES)
    if(NOT IS_ABSOLUTE ${src})
      set(src ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    endif()
    if(NOT EXISTS ${src})
      message(FATAL_ERROR "${name}: the test source ${src} does not exist")
    endif()
  endforeach()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock sky_test_main sky_warnings)
  set_property(TARGET ${name} APPEND PROPERTY BUILD_RPATH ${SKYRACE_MODULE_BUILD_DIR})

  set(labels ${ARG_LABEL})
  set(env "")
  if(ARG_WINDOWED)
    list(APPEND labels windowed)
    # A windowed test may drive its window through SDL itself; the engine
    # opens the same library at run time (engine/platform/SdlApi.h).
    target_link_libraries(${name} PRIVATE SDL2::SDL2)
  endif()
  if(SKYRACE_SANITIZE)
    list(APPEND env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
    if(ARG_WINDOWED)
      # libdbus (opened by SDL) and the software GL driver keep memory nothing
      # releases; the same code is leak-checked by the headless test programs.
      list(APPEND env "ASAN_OPTIONS=detect_leaks=0")
    endif()
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 TEST_PREFIX "${name}.")
  # gtest_discover_tests flattens list-valued PROPERTIES (two labels, two
  # variables), so the cases get theirs from a file CTest reads after the
  # discovered list.
  set(props ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(WRITE ${props}
    "foreach(t IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\"\${t}\" PROPERTIES TIMEOUT 600 LABELS [==[${labels}]==] ENVIRONMENT [==[${env}]==])\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${props})
endfunction()

# sky_bench(NAME SOURCES... DEPS ...): a Google Benchmark program (not run by CTest).
function(sky_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark sky_warnings)
endfunction()
