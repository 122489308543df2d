# The C++ library as an installable CMake package: `cmake --install BUILD
# --prefix DIR` installs the static libraries, the API's headers with every
# project header they include, and the package configuration, so that a
# program outside the tree uses
#   find_package(flumen CONFIG REQUIRED)
#   target_link_libraries(app PRIVATE flumen::flumen)

include(GNUInstallDirs)
set(FLUMEN_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/flumen)

# The library's headers are included by paths that name it,
# "flumen/<library>/<File>.h", in the build tree and installed alike, so that
# no header in a program's own include folders can stand in for one of them.
# In the build tree FLUMEN_INCLUDE_VIEW/flumen/<library> is a link to the
# folder that holds the library's headers; installed,
# PREFIX/include/flumen/<library> holds them.
set(FLUMEN_INCLUDE_VIEW ${PROJECT_BINARY_DIR}/include)

# flumen_public_include_directories(TARGET DIR...): folders that TARGET's
# users include its headers from in the build tree; the installation looks
# for the headers there.
function(flumen_public_include_directories target)
  get_target_property(type ${target} TYPE)
  set(scope PUBLIC)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  endif()
  foreach(dir ${ARGN})
    cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${dir}>)
    set_property(GLOBAL APPEND PROPERTY FLUMEN_PUBLIC_INCLUDE_DIRS ${dir})
  endforeach()
endfunction()

# flumen_public_headers(TARGET NAME DIR): TARGET's headers, in DIR, are
# included as "flumen/NAME/<File>.h".
function(flumen_public_headers target name dir)
  cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
  file(MAKE_DIRECTORY ${FLUMEN_INCLUDE_VIEW}/flumen)
  file(CREATE_LINK ${dir} ${FLUMEN_INCLUDE_VIEW}/flumen/${name} SYMBOLIC)
  flumen_public_include_directories(${target} ${FLUMEN_INCLUDE_VIEW})
endfunction()

# flumen_define_package(): the entry target flumen::flumen and, except in
# the Python package's build (whose wheel holds the Python package alone),
# its installation. Called once the libraries exist.
function(flumen_define_package)
  # The libraries, as the package names them (flumen::api, flumen::rpc, ...).
  set(libraries api remoteexception communication address rpc logging)

  add_library(flumen INTERFACE)
  add_library(flumen::flumen ALIAS flumen)
  target_link_libraries(flumen INTERFACE flumen_api)
  target_compile_features(flumen INTERFACE cxx_std_20)
  if(SKBUILD)
    return()
  endif()

  set(targets flumen)
  foreach(name ${libraries})
    set_target_properties(flumen_${name} PROPERTIES EXPORT_NAME ${name})
    list(APPEND targets flumen_${name})
  endforeach()
  install(TARGETS ${targets} EXPORT flumenTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
          INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(EXPORT flumenTargets NAMESPACE flumen:: DESTINATION ${FLUMEN_INSTALL_CMAKEDIR})

  include(CMakePackageConfigHelpers)
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/flumenConfig.cmake.in
                                ${PROJECT_BINARY_DIR}/flumenConfig.cmake
                                INSTALL_DESTINATION ${FLUMEN_INSTALL_CMAKEDIR})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/flumenConfigVersion.cmake
                                   COMPATIBILITY SameMajorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/flumenConfig.cmake ${PROJECT_BINARY_DIR}/flumenConfigVersion.cmake
          DESTINATION ${FLUMEN_INSTALL_CMAKEDIR})

  # The headers are chosen when installing, so that the set follows the
  # includes as they are then.
  get_property(include_dirs GLOBAL PROPERTY FLUMEN_PUBLIC_INCLUDE_DIRS)
  list(REMOVE_DUPLICATES include_dirs)
  install(CODE "
    set(FLUMEN_HEADER_ROOTS \"${FLUMEN_INCLUDE_VIEW}/flumen/api/*.h\")
    set(FLUMEN_INCLUDE_DIRS \"${include_dirs}\")
    set(FLUMEN_HEADER_DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_INCLUDEDIR}\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/FlumenInstallHeaders.cmake\")")
endfunction()
