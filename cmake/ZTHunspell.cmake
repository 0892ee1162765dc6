# Spell checking uses Hunspell (Debian libhunspell-dev) when it is there; without it
# the control builds all the same and finds no dictionaries. ZT_HAVE_HUNSPELL says
# which, for the control's code and for the installed CMake package.
pkg_check_modules(HUNSPELL QUIET IMPORTED_TARGET GLOBAL hunspell)
if(HUNSPELL_FOUND)
    set(ZT_HAVE_HUNSPELL 1)
    set(ZT_LAYER_PACKAGES_control PkgConfig::HUNSPELL)
else()
    set(ZT_HAVE_HUNSPELL 0)
    message(STATUS "Hunspell not found: spell checking is built without dictionaries")
endif()

function(zt_use_hunspell)
    target_compile_definitions(ztcontrol PRIVATE ZT_HAVE_HUNSPELL=${ZT_HAVE_HUNSPELL})
endfunction()
