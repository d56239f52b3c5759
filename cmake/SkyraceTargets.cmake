include(SkyraceLayers)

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
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
    add_dependencies(${name} sky_layering)
  else()  # a module still without sources: headers only
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_DEPS} ${ARG_DEPS})
  endif()
endfunction()

# sky_test(NAME LABEL label [WINDOWED] SOURCES... DEPS ...): one GoogleTest
# program registered with CTest, labelled with its top-level folder.
function(sky_test name)
  cmake_parse_arguments(ARG "WINDOWED" "LABEL" "SOURCES;DEPS" ${ARGN})
  # Several people add tests to one tree at once: outside CI a test program
  # whose sources are not all written yet is left out with a warning instead
  # of failing everyone's configure. CI insists on every one.
  foreach(src IN LISTS ARG_SOURCES)
    if(NOT IS_ABSOLUTE ${src})
      set(src ${CMAKE_CURRENT_SOURCE_DIR}/${src})
    endif()
    if(NOT EXISTS ${src} AND NOT DEFINED ENV{CI})
      message(WARNING "${name}: ${src} is missing; the test program is left out of this build")
      return()
    endif()
  endforeach()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABEL}" TIMEOUT 600)
  if(SKYRACE_SANITIZE)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
  endif()
  if(ARG_WINDOWED)
    set_property(TEST ${name} APPEND PROPERTY LABELS windowed)
    if(SKYRACE_SANITIZE)
      # libdbus (opened by SDL) and the software GL driver keep memory nothing
      # releases; the same code is leak-checked by the headless test programs.
      set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
    endif()
  endif()
endfunction()

# sky_bench(NAME SOURCES... DEPS ...): a Google Benchmark program (not run by CTest).
function(sky_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
