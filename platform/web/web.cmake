# The web build's libraries, as the targets the desktop build finds through find_package and
# pkg-config: everything under STORYGAME_WEB_DEPS, the prefix platform/web/deps/build.sh made.
if(NOT STORYGAME_WEB_DEPS OR NOT EXISTS ${STORYGAME_WEB_DEPS}/.complete)
  message(FATAL_ERROR "STORYGAME_WEB_DEPS must name the prefix platform/web/deps/build.sh built (scripts/web does this)")
endif()
set(deps ${STORYGAME_WEB_DEPS})

function(sg_web_dependency name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libraries)
  foreach(library ${ARGN})
    list(APPEND libraries ${deps}/lib/lib${library}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${deps}/include;${deps}/include/SDL2"
                        INTERFACE_LINK_LIBRARIES "${libraries}")
endfunction()

sg_web_dependency(nlohmann_json::nlohmann_json)
sg_web_dependency(SQLite::SQLite3 sqlite3)
sg_web_dependency(ICU::uc icuuc)
sg_web_dependency(ICU::i18n)
sg_web_dependency(SDL2::SDL2 SDL2)
sg_web_dependency(PkgConfig::SDL2_EXTRA SDL2_ttf harfbuzz freetype SDL2_image SDL2_mixer)
sg_web_dependency(PkgConfig::SHAPING harfbuzz freetype)
set_property(TARGET PkgConfig::SHAPING APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${deps}/include/harfbuzz ${deps}/include/freetype2)
set_property(TARGET ICU::uc APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS U_STATIC_IMPLEMENTATION)

# One thread (no shared memory is needed from the page's server), C++ exceptions, and the names
# of <coroutine> from the compiler's experimental header.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/compat)
# Emscripten's JavaScript optimiser runs on Debian's node-acorn.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
