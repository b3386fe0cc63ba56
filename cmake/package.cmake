# The installed package: exported targets under tramel::, the CMake package
# files and a pkg-config file, all relocatable with the prefix.
include(CMakePackageConfigHelpers)
set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/tramel_datamodel)

install(EXPORT tramel_datamodelTargets NAMESPACE tramel:: DESTINATION ${config_dir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/tramel_datamodelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/tramel_datamodelConfig.cmake INSTALL_DESTINATION ${config_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/tramel_datamodelConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/tramel_datamodelConfig.cmake
              ${PROJECT_BINARY_DIR}/tramel_datamodelConfigVersion.cmake
        DESTINATION ${config_dir})

# The .pc file finds the prefix from its own place, so that it stays right
# under any --prefix given at install time.
set(pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH TRAMEL_PC_TO_PREFIX /${pc_dir} /)
string(REGEX REPLACE "/$" "" TRAMEL_PC_TO_PREFIX ${TRAMEL_PC_TO_PREFIX})
configure_file(${CMAKE_CURRENT_LIST_DIR}/tramel_datamodel.pc.in ${PROJECT_BINARY_DIR}/tramel_datamodel.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tramel_datamodel.pc DESTINATION ${pc_dir})
