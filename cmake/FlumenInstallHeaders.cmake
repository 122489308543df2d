# Run when installing (cmake/FlumenPackage.cmake): installs the headers that
# match FLUMEN_HEADER_ROOTS and every library header they include, directly or
# not, into FLUMEN_HEADER_DESTINATION, each at the path it is included by
# (relative to its folder in FLUMEN_INCLUDE_DIRS). The library's headers
# include one another by paths that name the library, "flumen/<library>/
# <File>.h", looked up in FLUMEN_INCLUDE_DIRS. An include in angle brackets
# found in none of them is a system header's; a quoted one is refused, since a
# program's own header of that name would stand in for it.

# An installation script runs with the policies of CMake's oldest versions
# (3.25's `cmake --install` has IN_LIST unknown without this); included, the
# file has a policy scope of its own.
cmake_policy(VERSION 3.25)

# The header's path inside the include folder that holds it.
function(flumen_included_path header relative_var)
  foreach(dir ${FLUMEN_INCLUDE_DIRS})
    cmake_path(IS_PREFIX dir "${header}" NORMALIZE inside)
    if(inside)
      cmake_path(RELATIVE_PATH header BASE_DIRECTORY "${dir}" OUTPUT_VARIABLE relative)
      set(${relative_var} "${relative}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${header} lies in none of the public include folders")
endfunction()

file(GLOB pending ${FLUMEN_HEADER_ROOTS})
set(installed)
while(pending)
  list(POP_FRONT pending header)
  if(header IN_LIST installed)
    continue()
  endif()
  list(APPEND installed "${header}")
  flumen_included_path("${header}" relative)
  set(target "${FLUMEN_HEADER_DESTINATION}/${relative}")
  cmake_path(GET target PARENT_PATH destination)
  file(INSTALL "${header}" DESTINATION "${destination}")

  file(STRINGS "${header}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">].*" "\\1;\\2" include "${line}")
    list(GET include 0 delimiter)
    list(GET include 1 name)
    set(found)
    foreach(dir ${FLUMEN_INCLUDE_DIRS})
      if(EXISTS "${dir}/${name}")
        cmake_path(ABSOLUTE_PATH name BASE_DIRECTORY "${dir}" NORMALIZE OUTPUT_VARIABLE found)
        list(APPEND pending "${found}")
        break()
      endif()
    endforeach()
    if(NOT found AND delimiter STREQUAL "\"")
      message(FATAL_ERROR "${header}: \"${name}\" is not a path of the library; "
                          "its headers include one another as \"flumen/<library>/<File>.h\"")
    endif()
  endforeach()
endwhile()
