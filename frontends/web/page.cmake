# The designer as a web page: the same machine, toolkits and designer, shown
# by the browser backend (frontends/web) and compiled to WebAssembly. Included
# by the top-level CMakeLists.txt when emcmake configures the build.
#
# What the native build makes with its host tools (the power-on font's
# source) is taken from it rather than built again: those tools run on the
# build machine, not in a page.
set(VITRANO_NATIVE_BUILD_DIR ${CMAKE_SOURCE_DIR}/build CACHE PATH
  "The native build the page takes its generated sources and data files from")
set(VITRANO_GENERATED_DIR ${VITRANO_NATIVE_BUILD_DIR}/generated)
if(NOT EXISTS ${VITRANO_GENERATED_DIR}/power_on_font.cpp)
  message(FATAL_ERROR "The page needs the native build's generated font in ${VITRANO_GENERATED_DIR}: "
                      "build the program first (make build)")
endif()

# Where the page's packed files (the fonts) are in its file system.
set(VITRANO_PAGE_DATA_DIR /data)

# The program throws to end a run and to report file errors.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

include(cmake/Layers.cmake)
add_subdirectory(formats)
add_subdirectory(base)
add_subdirectory(machine)
add_subdirectory(frontends)
add_subdirectory(support)
add_subdirectory(menu)
add_subdirectory(window)
add_subdirectory(designer)

# The page: vitrano.html, its script vitrano.js and its module vitrano.wasm,
# in one directory that any static web server can serve.
set(VITRANO_PAGE_DIR ${VITRANO_NATIVE_BUILD_DIR}/web CACHE PATH "Where the page is written")
add_executable(vitrano main.cpp)
target_link_libraries(vitrano PRIVATE vitrano_designer vitrano_web)
target_compile_definitions(vitrano PRIVATE VITRANO_VERSION="${PROJECT_VERSION}")
set_target_properties(vitrano PROPERTIES
  SUFFIX .html
  RUNTIME_OUTPUT_DIRECTORY ${VITRANO_PAGE_DIR})
