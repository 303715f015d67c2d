# The WebAssembly build (configure with emcmake; scripts/web.sh does it all). SDL2, SDL2_mixer and
# Bullet come as static libraries from NAILRUSH_WEB_PREFIX, built by scripts/web.sh from Debian's
# source packages; the header-only libraries come from NAILRUSH_WEB_HEADERS, a copy of the
# system's headers (the system include folder itself must stay out of a wasm build). The targets
# get the names the native build's find_package calls give them.
set(NAILRUSH_WEB_PREFIX "" CACHE PATH "Prefix with the wasm builds of SDL2, SDL2_mixer and Bullet")
set(NAILRUSH_WEB_HEADERS "" CACHE PATH "Copy of the glm, nlohmann and stb headers")
if(NOT NAILRUSH_WEB_PREFIX OR NOT NAILRUSH_WEB_HEADERS)
  message(FATAL_ERROR "the web build needs NAILRUSH_WEB_PREFIX and NAILRUSH_WEB_HEADERS (use scripts/web.sh)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${NAILRUSH_WEB_PREFIX} ${NAILRUSH_WEB_HEADERS})

# Emscripten's libc++ lacks <coroutine> and floating-point <charconv>; these fill the gaps.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-include)
# The header-only libraries are seen everywhere, as the system include folder is natively.
include_directories(SYSTEM ${NAILRUSH_WEB_HEADERS})
# Coroutines hand control from one to the next with tail calls (every current browser has them).
# Only those: clang 14 also turns ordinary calls in tail position into tail calls, even when
# they pass a struct by value through a copy in the caller's frame, which the tail call frees
# (a colour argument then reads whatever lands there next).
# Exceptions use WebAssembly's own exception handling: emscripten's JavaScript ones send
# every call that may throw through a JavaScript trampoline. Each browser with tail calls has them.
add_compile_options(-fwasm-exceptions -mtail-call -fno-optimize-sibling-calls
                    -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -mtail-call)

function(_nailrush_web_library target)
  set(_paths "")
  foreach(_name ${ARGN})
    find_library(_lib_${_name} NAMES ${_name} PATHS ${NAILRUSH_WEB_PREFIX}/lib NO_DEFAULT_PATH REQUIRED)
    list(APPEND _paths ${_lib_${_name}})
  endforeach()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${_paths}")
endfunction()

find_path(NAILRUSH_SDL_INCLUDE SDL.h PATHS ${NAILRUSH_WEB_PREFIX}/include/SDL2 NO_DEFAULT_PATH REQUIRED)
_nailrush_web_library(SDL2::SDL2 SDL2)
set_property(TARGET SDL2::SDL2 PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${NAILRUSH_SDL_INCLUDE})
_nailrush_web_library(SDL2_mixer::SDL2_mixer SDL2_mixer)
_nailrush_web_library(ZLIB::ZLIB z)
set_property(TARGET ZLIB::ZLIB PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${NAILRUSH_WEB_PREFIX}/include)
set_property(TARGET SDL2_mixer::SDL2_mixer PROPERTY INTERFACE_LINK_LIBRARIES
             "${_lib_SDL2_mixer};SDL2::SDL2")
set_property(TARGET SDL2_mixer::SDL2_mixer PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${NAILRUSH_SDL_INCLUDE})

# Dear ImGui with its OpenGL ES 3 backend, built from Debian's source package by scripts/web.sh.
find_path(NAILRUSH_IMGUI_INCLUDE imgui.h PATHS ${NAILRUSH_WEB_PREFIX}/include/imgui NO_DEFAULT_PATH
          REQUIRED)
_nailrush_web_library(imgui::imgui imgui)
set_property(TARGET imgui::imgui PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${NAILRUSH_IMGUI_INCLUDE})

# Bullet's libraries in link order, by path.
find_path(BULLET_INCLUDE_DIRS btBulletDynamicsCommon.h PATHS ${NAILRUSH_WEB_PREFIX}/include/bullet
          NO_DEFAULT_PATH REQUIRED)
set(BULLET_LIBRARIES "")
foreach(_name BulletDynamics BulletCollision LinearMath)
  find_library(_bullet_${_name} NAMES ${_name} PATHS ${NAILRUSH_WEB_PREFIX}/lib NO_DEFAULT_PATH REQUIRED)
  list(APPEND BULLET_LIBRARIES ${_bullet_${_name}})
endforeach()

foreach(_header glm/glm.hpp nlohmann/json.hpp stb/stb_image_write.h)
  if(NOT EXISTS ${NAILRUSH_WEB_HEADERS}/${_header})
    message(FATAL_ERROR "${NAILRUSH_WEB_HEADERS}/${_header} is missing")
  endif()
endforeach()
foreach(_target glm::glm nlohmann_json::nlohmann_json PkgConfig::STB)
  add_library(${_target} INTERFACE IMPORTED GLOBAL)
endforeach()
set_target_properties(glm::glm nlohmann_json::nlohmann_json PROPERTIES
                      INTERFACE_INCLUDE_DIRECTORIES ${NAILRUSH_WEB_HEADERS})
set_target_properties(PkgConfig::STB PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${NAILRUSH_WEB_HEADERS}/stb)
# WebGL 2 is GL ES 3 in the browser; emscripten provides it at link time.
add_library(PkgConfig::GLES INTERFACE IMPORTED GLOBAL)

# The browser's program: engine/platform/web joins the platform, app/web's sources replace
# app/main.cpp around the app library.
function(nailrush_web_main target app_library)
  file(GLOB _platform CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/platform/web/*.cpp)
  target_sources(engine_platform PRIVATE ${_platform})
  file(GLOB _app CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*.cpp)
  add_executable(${target} ${_app})
  target_link_libraries(${target} PRIVATE ${app_library})
  nailrush_web_page(${target})
endfunction()

# The page carries only the glyphs the font atlas packs (codepoints 32-255): 40 KB instead of
# 1.4 MB of DejaVu. Glyph 0 keeps its outline because the atlas packs it for the unused control
# codes, so the atlas comes out the same as the desktop's, pixel for pixel.
function(nailrush_web_fonts out)
  set(_from /usr/share/fonts/truetype/dejavu)
  set(_to ${CMAKE_BINARY_DIR}/fonts)
  file(MAKE_DIRECTORY ${_to})
  foreach(_face DejaVuSans DejaVuSans-Bold)
    if(NOT EXISTS ${_to}/${_face}.ttf OR ${_from}/${_face}.ttf IS_NEWER_THAN ${_to}/${_face}.ttf)
      execute_process(
        COMMAND /usr/bin/python3 -m fontTools.subset ${_from}/${_face}.ttf --unicodes=U+0020-00FF
                --notdef-outline --recalc-bounds --output-file=${_to}/${_face}.ttf
        RESULT_VARIABLE _failed ERROR_VARIABLE _why)
      if(_failed)
        message(FATAL_ERROR "cannot cut ${_face}.ttf down to the atlas's glyphs (python3-fonttools "
                            "installed?): ${_why}")
      endif()
    endif()
  endforeach()
  set(${out} ${_to} PARENT_SCOPE)
endfunction()

# The page: nailrush.js/.wasm/.data beside index.html, the service worker, manifest and icons.
function(nailrush_web_page target)
  set(_fonts /usr/share/fonts/truetype/dejavu)
  nailrush_web_fonts(_cut)
  # SDL's audio needs these JS helpers; a file, because no quoting carries "$" through every
  # generator's shell.
  file(WRITE ${CMAKE_BINARY_DIR}/web_library_funcs.json [=[["$autoResumeAudioContext","$dynCall"]]=])
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/library_pixels.js)
  # The heap grows as the game needs (a level takes 23-28 MiB) up to a ceiling well clear of that,
  # so a runaway allocation fails in the game instead of taking the phone's memory.
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1 -sALLOW_MEMORY_GROWTH=1
    -sMAXIMUM_MEMORY=128MB
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library_pixels.js"
    -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,callMain]
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web_library_funcs.json
    -lidbfs.js
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/README.md"
    # The renderer's two faces, at the paths it opens on the desktop.
    "SHELL:--preload-file ${_cut}/DejaVuSans.ttf@${_fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${_cut}/DejaVuSans-Bold.ttf@${_fonts}/DejaVuSans-Bold.ttf")
  target_compile_definitions(${target} PRIVATE NAILRUSH_ASSETS="/assets")
  # The assets are packed at link time: a changed scene file links the program again.
  file(GLOB_RECURSE _assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${_assets})
  set(_web ${CMAKE_SOURCE_DIR}/web)
  # After the program and the icons, on every build (a changed page file links nothing): the
  # page's files, then the build stamp, the stamped service worker and the compressed copies
  # (web/pack.mjs says what each is for; it redoes only what changed).
  add_custom_target(nailrush-web-pack ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_web}/index.html ${_web}/shell.js
            ${_web}/manifest.webmanifest $<TARGET_FILE_DIR:${target}>
    COMMAND ${NAILRUSH_NODE} ${_web}/pack.mjs $<TARGET_FILE_DIR:${target}> ${_web}/sw.js
    COMMENT "Copying, stamping and compressing the page")
  add_dependencies(nailrush-web-pack ${target} nailrush-web-icons)
endfunction()

# The home-screen icons, drawn by the project's own tool, built for node and run at build time.
find_program(NAILRUSH_NODE node REQUIRED)
add_executable(nailrush-icons ${CMAKE_SOURCE_DIR}/tools/icons/DrawIcons.cpp)
target_link_libraries(nailrush-icons PRIVATE PkgConfig::STB)
target_link_options(nailrush-icons PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node)
set(_icons ${CMAKE_BINARY_DIR}/icons/icon-192.png ${CMAKE_BINARY_DIR}/icons/icon-512.png)
add_custom_command(OUTPUT ${_icons}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
  COMMAND ${NAILRUSH_NODE} --no-experimental-fetch $<TARGET_FILE:nailrush-icons> ${CMAKE_BINARY_DIR}/icons 192 512
  DEPENDS nailrush-icons
  COMMENT "Drawing the home-screen icons")
add_custom_target(nailrush-web-icons ALL DEPENDS ${_icons})
