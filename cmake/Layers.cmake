# Each layer's library sees only its own headers and those of the layers it
# links: there is no include folder for the whole tree. A layer's include
# folder lives in the build tree and holds links to the source folders (or
# single headers) it shows, under their own names, so code keeps writing
# "support/screen.h", and a layer that reached up to a layer above it would
# not compile.

# vitrano_layer_includes(TARGET LAYER PATH...): the include folder LAYER shows
# each PATH of the source tree; TARGET and whatever links it search it.
function(vitrano_layer_includes target layer)
  set(root ${CMAKE_BINARY_DIR}/layers/${layer})
  foreach(path IN LISTS ARGN)
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
