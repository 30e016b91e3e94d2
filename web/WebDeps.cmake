# The libraries of the browser build, built for WebAssembly by scripts/web-deps.sh into one prefix
# (JB_WEB_PREFIX). Each is named here as the targets the native build gets from find_package, so
# the engine and the game link them the same way.
set(JB_WEB_PREFIX "" CACHE PATH "Prefix of the web-built libraries (scripts/web-deps.sh prints it)")
if(NOT JB_WEB_PREFIX OR NOT EXISTS "${JB_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "JB_WEB_PREFIX must name the prefix scripts/web-deps.sh built (got \"${JB_WEB_PREFIX}\")")
endif()

function(jb_web_library target)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARG_LIBS})
    if(NOT EXISTS "${JB_WEB_PREFIX}/lib/${lib}")
      message(FATAL_ERROR "${JB_WEB_PREFIX}/lib/${lib} is missing: run scripts/web-deps.sh again")
    endif()
    list(APPEND libs "${JB_WEB_PREFIX}/lib/${lib}")
  endforeach()
  set(includes "${JB_WEB_PREFIX}/include")
  foreach(dir ${ARG_INCLUDES})
    list(APPEND includes "${JB_WEB_PREFIX}/include${dir}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_INCLUDE_DIRECTORIES "${includes}")
endfunction()

# The engine includes <SDL.h> and its companions by bare name, as pkg-config's flags allow natively.
jb_web_library(PkgConfig::SDL2
  LIBS libSDL2_image.a libSDL2_ttf.a libSDL2_mixer.a libSDL2.a libfreetype.a libpng16.a libz.a
  INCLUDES /SDL2)
jb_web_library(SQLite::SQLite3 LIBS libsqlite3.a)
jb_web_library(pugixml::pugixml LIBS libpugixml.a)
jb_web_library(nlohmann_json::nlohmann_json)
jb_web_library(CLI11::CLI11)
jb_web_library(Threads::Threads)
jb_web_library(ZLIB::ZLIB LIBS libz.a)
jb_web_library(PNG::PNG LIBS libpng16.a libz.a)
# find_package(ZLIB) and find_package(PNG) in engine/ find these and keep the targets above.
set(ZLIB_INCLUDE_DIR "${JB_WEB_PREFIX}/include" CACHE PATH "" FORCE)
set(ZLIB_LIBRARY "${JB_WEB_PREFIX}/lib/libz.a" CACHE FILEPATH "" FORCE)
set(PNG_PNG_INCLUDE_DIR "${JB_WEB_PREFIX}/include" CACHE PATH "" FORCE)
set(PNG_LIBRARY "${JB_WEB_PREFIX}/lib/libpng16.a" CACHE FILEPATH "" FORCE)

# The engine reports bad content and a broken save by exceptions, caught where they are said.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
