# Looks up the files the build reads from the system in scripts/system-files.txt,
# the one list that the check before the build reads too.
set(VITRANO_SYSTEM_FILES_LIST ${CMAKE_SOURCE_DIR}/scripts/system-files.txt)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${VITRANO_SYSTEM_FILES_LIST})
file(STRINGS ${VITRANO_SYSTEM_FILES_LIST} vitrano_system_file_lines REGEX "^[^#]")

# vitrano_system_file(NAME OUTVAR): sets OUTVAR to the path listed under NAME,
# and stops the configuration, naming the package to install, when the file
# is not there.
function(vitrano_system_file name outvar)
  foreach(line IN LISTS vitrano_system_file_lines)
    string(REGEX MATCH "^([^ \t]+)[ \t]+([^ \t]+)[ \t]+(.+)$" _ "${line}")
    if(CMAKE_MATCH_1 STREQUAL name)
      set(package ${CMAKE_MATCH_2})
      string(STRIP "${CMAKE_MATCH_3}" path)
      if(NOT EXISTS ${path})
        message(FATAL_ERROR "The file ${path} is missing; it comes with the Debian package "
                            "${package}: run 'make deps' (or apt-get install ${package}).")
      endif()
      set(${outvar} ${path} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "No system file is listed as ${name} in ${VITRANO_SYSTEM_FILES_LIST}.")
endfunction()
