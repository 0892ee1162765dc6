# What `cmake --install` and `cpack -G DEB` put on a system: the public headers and
# the static libraries (both installed by ZTLibraries.cmake; the embedded resources
# live in libztresources.a), the CMake package ZTEdit, a pkg-config file for the core
# and the licences.
include(CMakePackageConfigHelpers)
set(ZT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/ZTEdit)

install(TARGETS ztcore EXPORT ZTEditCoreTargets)
install(TARGETS ztwidgets EXPORT ZTEditWidgetsTargets)
install(EXPORT ZTEditCoreTargets NAMESPACE ZTEdit:: DESTINATION ${ZT_CMAKE_DIR})
install(EXPORT ZTEditWidgetsTargets NAMESPACE ZTEdit:: DESTINATION ${ZT_CMAKE_DIR})
configure_package_config_file(cmake/ZTEditConfig.cmake.in
    ${PROJECT_BINARY_DIR}/ZTEditConfig.cmake INSTALL_DESTINATION ${ZT_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ZTEditConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ZTEditConfig.cmake
              ${PROJECT_BINARY_DIR}/ZTEditConfigVersion.cmake
        DESTINATION ${ZT_CMAKE_DIR})

# pkg-config: the libraries highest layer first, so a single pass of the linker
# resolves them. The prefix is the one given at install time (--prefix, or /usr
# inside the Debian package).
set(ZT_PC_LIBS ${ZT_CORE_LIBRARIES})
list(REVERSE ZT_PC_LIBS)
list(TRANSFORM ZT_PC_LIBS PREPEND "-l")
list(JOIN ZT_PC_LIBS " " ZT_PC_LIBS)
set(ZT_PC_PREFIX "@ZT_PC_PREFIX@")
configure_file(cmake/ztedit.pc.in ${PROJECT_BINARY_DIR}/ztedit.pc.in @ONLY)
# Installs into several prefixes may run at once (the tests install and package), so
# each prefix gets its own copy to install from.
install(CODE "
    set(ZT_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    string(MD5 staged \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    set(staged \"${PROJECT_BINARY_DIR}/pkgconfig/\${staged}/ztedit.pc\")
    configure_file(\"${PROJECT_BINARY_DIR}/ztedit.pc.in\" \"\${staged}\" @ONLY)
    file(INSTALL \"\${staged}\"
         DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\")
")

file(GLOB licences ${PROJECT_SOURCE_DIR}/resources/LICENSE-*)
install(FILES LICENSE ${licences} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/ztedit)
