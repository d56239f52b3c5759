# Third-party libraries, all from Debian packages (scripts/setup.sh installs them).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
# The engine opens SDL2 and SDL2_mixer at run time (engine/platform/SdlApi.h),
# so its libraries take only their headers; a program that calls SDL itself
# (a windowed test) links SDL2::SDL2.
add_library(sky_sdl2_headers INTERFACE)
target_include_directories(sky_sdl2_headers SYSTEM INTERFACE ${SDL2_INCLUDE_DIRS} ${SDL2_MIXER_INCLUDE_DIRS})
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# Header-only libraries without a CMake package of their own.
# GLM's configuration changes its types and inline functions, so every
# translation unit must see the same one: a target that reaches engine/math
# only through another library's headers would otherwise compile a second
# Vec3, and the linker keeps whichever copy of an inline function it meets
# first (a right-handed lookAt in a left-handed engine).
add_compile_definitions(GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL GLM_FORCE_LEFT_HANDED)
add_library(sky_cli11 INTERFACE)
# Debian's cpp-httplib is a compiled library whose header needs the package's
# own defines, so it is used through its pkg-config module.
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(sky_httplib INTERFACE)
target_link_libraries(sky_httplib INTERFACE PkgConfig::CPP_HTTPLIB Threads::Threads)
add_library(sky_stb INTERFACE)
target_include_directories(sky_stb SYSTEM INTERFACE /usr/include/stb)
