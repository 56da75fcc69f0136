# `cmake --install`: the headers with the layout they include each other by, the libraries
# as MyCAD::mycad and MyCAD::widgets, and a package that find_package(MyCAD) reads.
include(CMakePackageConfigHelpers)

set(MYCAD_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/MyCAD)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/cad/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/cad
        FILES_MATCHING PATTERN "*.h")

set(MYCAD_EXPORTED_LIBRARIES mycad)
if(TARGET mycadwidgets)
  list(APPEND MYCAD_EXPORTED_LIBRARIES mycadwidgets)
endif()
install(TARGETS ${MYCAD_EXPORTED_LIBRARIES} EXPORT MyCADTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT MyCADTargets NAMESPACE MyCAD:: DESTINATION ${MYCAD_PACKAGE_DIR})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/MyCADConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/MyCADConfig.cmake
                              INSTALL_DESTINATION ${MYCAD_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/MyCADConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/MyCADConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/MyCADConfigVersion.cmake
        DESTINATION ${MYCAD_PACKAGE_DIR})
