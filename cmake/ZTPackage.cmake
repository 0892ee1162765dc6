# `cpack -G DEB` in a build folder: a Debian package of what `cmake --install` installs.
# It holds headers, static libraries and the CMake and pkg-config files, so next to the
# runtime packages it needs the development packages a program built against it uses,
# and pkg-config, through which the CMake package finds RE2.
set(CPACK_PACKAGE_NAME libztedit-dev)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "WYSIWYG Markdown editor component for Qt 6 Widgets")
set(CPACK_PACKAGE_DESCRIPTION
    "TZTEdit lets people type formatted text while the file stays plain Markdown.\n"
    "The package holds the core (ZTEdit::core, no Qt: model, Markdown reader and\n"
    "writer, layout, editing, HTML and text export) and the Qt 6 Widgets editor\n"
    "control (ZTEdit::widgets), as static libraries with a CMake package and a\n"
    "pkg-config file.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "TZTEdit developers <ztedit@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6widgets6 (>= 6.4), zlib1g, libre2-9, qt6-base-dev (>= 6.4), zlib1g-dev, libre2-dev, pkg-config")
if(ZT_HAVE_HUNSPELL)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, libhunspell-dev")
endif()
set(CPACK_GENERATOR DEB)
include(CPack)
