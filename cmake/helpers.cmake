# Shared library from every source below the given folders. EXPORT_NAME is the
# name under the tramel:: namespace (tramel::<EXPORT_NAME>, also an alias in
# this tree); the public headers are found from the build tree's include
# folders and from the one installed include root.
function(tramel_shared_library name)
  cmake_parse_arguments(A "" "EXPORT_NAME" "DIRS;PUBLIC_INCLUDE;LINK;DEFINE" ${ARGN})
  set(srcs)
  foreach(d ${A_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  add_library(${name} SHARED ${srcs})
  add_library(tramel::${A_EXPORT_NAME} ALIAS ${name})
  set_target_properties(${name} PROPERTIES
    EXPORT_NAME ${A_EXPORT_NAME}
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR})
  foreach(dir ${A_PUBLIC_INCLUDE})
    target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${dir}>)
  endforeach()
  target_include_directories(${name} PUBLIC $<INSTALL_INTERFACE:${TRAMEL_INSTALL_INCLUDEDIR}>)
  target_link_libraries(${name} PUBLIC ${A_LINK} Boost::boost)
  target_compile_definitions(${name} PRIVATE ${A_DEFINE})
  install(TARGETS ${name} EXPORT tramel_datamodelTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  foreach(dir ${A_PUBLIC_INCLUDE})
    install(DIRECTORY ${dir}/ DESTINATION ${TRAMEL_INSTALL_INCLUDEDIR})
  endforeach()
endfunction()

# One GoogleTest executable from every source of a folder, registered with
# CTest under the tree's test label.
function(tramel_test_dir name dir)
  cmake_parse_arguments(A "" "" "LINK" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_LINK} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${dir})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${TRAMEL_TEST_LABEL} ${TRAMEL_TEST_PROPERTIES})
endfunction()
