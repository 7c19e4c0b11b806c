# The web build (emcmake cmake -S . -B build-web -DVGASPRITE_EXIT_PICTURE=.../dorn.pcp):
# the emulated PC, every subsystem and the top floor compiled unchanged to WebAssembly,
# with the web host in src/host/web/, into build-web/site/ with the page around it. The
# desktop's parts (the window, the headless host, the command line, the tests, the
# artwork generators) stay out; the exit picture comes from a native build.
set(VGASPRITE_EXIT_PICTURE "" CACHE FILEPATH
  "dorn.pcp as the native build's vgasprite_pack makes it")
if(NOT EXISTS "${VGASPRITE_EXIT_PICTURE}")
  message(FATAL_ERROR "The web build needs -DVGASPRITE_EXIT_PICTURE=<dorn.pcp of a native build>")
endif()

# C++ exceptions end the program from whatever loop it is in, as on the desktop.
add_compile_options(-fexceptions
  "SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/web_libcxx_compat.h")

file(GLOB_RECURSE VGASPRITE_WEB_SOURCES CONFIGURE_DEPENDS
  src/platform/*.cpp src/core/*.cpp src/program/*.cpp src/editor/*.cpp src/buffer/*.cpp
  src/files/*.cpp src/palette/*.cpp src/font/*.cpp src/anim/*.cpp src/help/*.cpp
  src/pictures/*.cpp src/history/*.cpp src/data/*.cpp src/host/common/*.cpp src/host/web/*.cpp)

# emscripten's optimizer runs on node and needs Debian's node-acorn, which a node of the
# machine's own does not find without help.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env "NODE_PATH=/usr/share/nodejs:$ENV{NODE_PATH}")

set(site ${CMAKE_BINARY_DIR}/site)
set(page_library ${CMAKE_SOURCE_DIR}/src/host/web/page_library.js)
add_executable(vgasprite ${VGASPRITE_WEB_SOURCES})
target_include_directories(vgasprite PRIVATE src)
set_target_properties(vgasprite PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site} SUFFIX .js
  LINK_DEPENDS ${page_library})
# Asyncify lets the program's blocking loops wait in page_wait while the browser runs; the
# page starts main itself once the files are in place, and again for a new start.
target_link_options(vgasprite PRIVATE
  -fexceptions
  -sASYNCIFY=1
  "-sASYNCIFY_IMPORTS=['page_wait']"
  -sASYNCIFY_STACK_SIZE=65536
  -sMODULARIZE=1
  -sEXPORT_NAME=createVgasprite
  -sINVOKE_RUN=0
  -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','callMain']"
  -sFORCE_FILESYSTEM=1
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  --js-library ${page_library})

# The page around the program, and the exit picture, which the page puts beside it.
file(GLOB VGASPRITE_SITE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/host/web/site/*)
set(site_outputs ${site}/dorn.pcp)
add_custom_command(OUTPUT ${site}/dorn.pcp
  COMMAND ${CMAKE_COMMAND} -E copy ${VGASPRITE_EXIT_PICTURE} ${site}/dorn.pcp
  DEPENDS ${VGASPRITE_EXIT_PICTURE})
foreach(site_file ${VGASPRITE_SITE_FILES})
  get_filename_component(site_name ${site_file} NAME)
  add_custom_command(OUTPUT ${site}/${site_name}
    COMMAND ${CMAKE_COMMAND} -E copy ${site_file} ${site}/${site_name}
    DEPENDS ${site_file})
  list(APPEND site_outputs ${site}/${site_name})
endforeach()
add_custom_target(site ALL DEPENDS ${site_outputs})
