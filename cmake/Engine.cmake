# The engine's libraries (Debian packages, found through pkg-config or CMake config files) and its
# sources, shared by the main build and the fuzz build.
#   ENGINE_SOURCES    every .cpp of the six subsystem folders, and the stock splash scenes
#   ENGINE_LIBRARIES  the imported targets the engine links

get_filename_component(DRIFTWING_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

find_package(PkgConfig REQUIRED)
pkg_check_modules(GLFW REQUIRED IMPORTED_TARGET glfw3)
pkg_check_modules(GLEW REQUIRED IMPORTED_TARGET glew)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_package(glm REQUIRED)
find_package(tinyobjloader REQUIRED)
find_package(OpenGL REQUIRED)

set(ENGINE_LIBRARIES
  PkgConfig::GLEW PkgConfig::GLFW OpenGL::GL PkgConfig::FREETYPE PkgConfig::BULLET
  PkgConfig::JSONCPP PkgConfig::OPENAL PkgConfig::SNDFILE PkgConfig::STB
  glm::glm tinyobjloader::tinyobjloader)

# A new class needs no edit here.
set(ENGINE_SOURCES "")
foreach(dir core render physics audio ui content)
  file(GLOB dir_sources CONFIGURE_DEPENDS ${DRIFTWING_ROOT}/${dir}/*.cpp)
  list(APPEND ENGINE_SOURCES ${dir_sources})
endforeach()
# The stock splash scenes sit in game/ but the engine's default Game::addSplashes makes them, so they
# belong to the engine.
file(GLOB SPLASH_SOURCES CONFIGURE_DEPENDS ${DRIFTWING_ROOT}/game/Scene_Splash*.cpp)
list(APPEND ENGINE_SOURCES ${SPLASH_SOURCES})
