# The layers of the component. Each folder is one static library; a folder may
# include and link the folders it names here and whatever those may use, nothing
# else. The build links the libraries from this table, and the CTest check
# tests/layers/check_includes.py holds every #include to it.
#
# Lowest first. The core folders hold no Qt. Their Qt halves (<folder>/qt) sit
# above the core, next to the control; the toolbar is the top of both.
set(ZT_LAYERS
    "resources"
    "model"
    "render: model resources"
    "clipboard: model"
    "editing: render clipboard"
    "export: render"
    "assist: render"
    "toolbar: editing export assist"
    "render/qt: render"
    "clipboard/qt: clipboard editing export render/qt"
    "assist/qt: assist editing export render/qt"
    "control: editing export assist render/qt clipboard/qt assist/qt"
    "toolbar/qt: toolbar control"
)
# A Qt half the table does not name yet may use the core below the toolbar and
# render/qt, and the control may use it.
set(ZT_LAYER_QT_DEFAULT editing export assist render/qt)

# Headers only their own folder (and the tests) include: the build uses them, an
# installed component does not carry them. No public header may include one.
set(ZT_INTERNAL_HEADERS
    clipboard/zthtmlbuilder.h
    control/ztfindbar.h
    control/ztfinder.h
    control/ztkeys.h
    control/zttranslation.h
    editing/zttypscan.h
    export/ztpdfimage.h
    export/ztpdfwriter.h
    export/ztzlib.h
    model/ztinline_internal.h
    model/ztlinkrefs.h
    model/ztpipetable.h
    model/ztwriteraw.h
    render/ztemojidata.h
    render/ztlayout_flow.h
    toolbar/qt/zttoolbar_commands.h
)

# Libraries outside the project that a folder's code uses.
set(ZT_LAYER_PACKAGES_export ZLIB::ZLIB)
set(ZT_LAYER_PACKAGES_editing PkgConfig::RE2)

# zt_layers(ROOT): reads the table for the source tree ROOT and sets
#   ZT_LAYER_FOLDERS        every folder, lowest first (including Qt halves found on disk)
#   ZT_LAYER_USES_<folder>  the folders it names
#   ZT_LAYER_MAY_<folder>   everything it may use (the names, transitively)
#   ZT_LAYER_QT_<folder>    TRUE for the Qt side (control and the qt/ subfolders)
macro(zt_layers ROOT)
    set(ZT_LAYER_FOLDERS)
    set(_zt_entries ${ZT_LAYERS})
    # Qt halves on disk that the table does not name go in just below the control,
    # which may use them.
    file(GLOB _zt_qt_dirs LIST_DIRECTORIES true RELATIVE ${ROOT} ${ROOT}/*/qt)
    list(JOIN ZT_LAYER_QT_DEFAULT " " _zt_default)
    foreach(_zt_dir IN LISTS _zt_qt_dirs)
        string(REGEX MATCH "^[^/]+" _zt_core ${_zt_dir})
        set(_zt_core_entry ${_zt_entries})
        list(FILTER _zt_core_entry INCLUDE REGEX "^${_zt_core}(:|$)")
        set(_zt_same ${_zt_entries})
        list(FILTER _zt_same INCLUDE REGEX "^${_zt_dir}(:|$)")
        if(NOT _zt_core_entry OR _zt_same OR NOT IS_DIRECTORY ${ROOT}/${_zt_dir})
            continue()
        endif()
        list(TRANSFORM _zt_entries REPLACE "^control:(.*)$" "control:\\1 ${_zt_dir}")
        set(_zt_at 0)
        foreach(_zt_entry IN LISTS _zt_entries)
            if(_zt_entry MATCHES "^control:")
                break()
            endif()
            math(EXPR _zt_at "${_zt_at} + 1")
        endforeach()
        list(INSERT _zt_entries ${_zt_at} "${_zt_dir}: ${_zt_core} ${_zt_default}")
    endforeach()

    foreach(_zt_entry IN LISTS _zt_entries)
        string(REGEX MATCH "^[^:]+" _zt_folder "${_zt_entry}")
        set(_zt_uses)
        if(_zt_entry MATCHES ":(.*)$")
            separate_arguments(_zt_uses UNIX_COMMAND "${CMAKE_MATCH_1}")
        endif()
        set(ZT_LAYER_USES_${_zt_folder} ${_zt_uses})
        set(ZT_LAYER_MAY_${_zt_folder})
        foreach(_zt_use IN LISTS _zt_uses)
            if(NOT _zt_use IN_LIST ZT_LAYER_FOLDERS)
                message(FATAL_ERROR "cmake/ZTLayers.cmake: ${_zt_folder} uses ${_zt_use}, "
                                    "which is not listed below it")
            endif()
            list(APPEND ZT_LAYER_MAY_${_zt_folder} ${_zt_use} ${ZT_LAYER_MAY_${_zt_use}})
        endforeach()
        list(REMOVE_DUPLICATES ZT_LAYER_MAY_${_zt_folder})
        list(APPEND ZT_LAYER_FOLDERS ${_zt_folder})
        if(_zt_folder STREQUAL "control" OR _zt_folder MATCHES "/qt$")
            set(ZT_LAYER_QT_${_zt_folder} TRUE)
        else()
            set(ZT_LAYER_QT_${_zt_folder} FALSE)
        endif()
    endforeach()
endmacro()

# Writes the table as read by zt_layers for the include check: one line per folder,
# "<folder> <core|qt> <what it may use...>".
function(zt_write_layers FILE)
    set(text "")
    foreach(folder IN LISTS ZT_LAYER_FOLDERS)
        set(side core)
        if(ZT_LAYER_QT_${folder})
            set(side qt)
        endif()
        list(JOIN ZT_LAYER_MAY_${folder} " " may)
        string(APPEND text "${folder} ${side} ${may}\n")
    endforeach()
    file(CONFIGURE OUTPUT ${FILE} CONTENT "${text}")
endfunction()
