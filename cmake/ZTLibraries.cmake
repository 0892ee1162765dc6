# Builds one static library per layer folder (see ZTLayers.cmake): zt<folder>,
# with "/" as "_" (ztmodel, ztrender_qt, ztcontrol). Every .cpp file of a folder
# is part of its library; a folder without sources makes no library yet.
# Sets ZT_CORE_LIBRARIES and ZT_WIDGET_LIBRARIES, lowest layer first.
include(GNUInstallDirs)
set(ZT_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/ztedit)

function(zt_layer_library_name FOLDER OUT)
    string(REPLACE "/" "_" name "zt${FOLDER}")
    set(${OUT} ${name} PARENT_SCOPE)
endfunction()

# A program that links a library's every object against only the layers below it,
# so that code calling into a higher layer fails the build right there.
function(zt_add_layer_link_check LIBRARY)
    set(main ${PROJECT_BINARY_DIR}/layercheck/layercheck_main.cpp)
    if(NOT EXISTS ${main})
        file(WRITE ${main} "int main() { return 0; }\n")
    endif()
    add_executable(${LIBRARY}_linkcheck ${main})
    target_link_libraries(${LIBRARY}_linkcheck PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${LIBRARY}>")
    set_target_properties(${LIBRARY}_linkcheck PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/layercheck)
endfunction()

function(zt_add_layer_library FOLDER)
    zt_layer_library_name(${FOLDER} library)
    set(dir ${PROJECT_SOURCE_DIR}/${FOLDER})
    file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
    set(public_headers)
    foreach(header IN LISTS headers)
        file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${header})
        if(NOT name IN_LIST ZT_INTERNAL_HEADERS)
            list(APPEND public_headers ${header})
        endif()
    endforeach()
    if(public_headers)
        install(FILES ${public_headers} DESTINATION ${ZT_INSTALL_INCLUDEDIR}/${FOLDER})
    endif()

    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(FOLDER STREQUAL "resources")
        add_library(${library} STATIC)
        zt_embed_resources(${library})
    elseif(sources)
        # The headers are listed too, for AUTOMOC.
        add_library(${library} STATIC ${sources} ${headers})
    else()
        return()
    endif()

    target_include_directories(${library} PUBLIC
        $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<INSTALL_INTERFACE:${ZT_INSTALL_INCLUDEDIR}>)
    foreach(use IN LISTS ZT_LAYER_MAY_${FOLDER})
        zt_layer_library_name(${use} used)
        # A folder that has no sources yet is skipped; what it uses is in the list anyway.
        if(TARGET ${used})
            target_link_libraries(${library} PUBLIC ${used})
        endif()
    endforeach()
    if(ZT_LAYER_PACKAGES_${FOLDER})
        target_link_libraries(${library} PRIVATE ${ZT_LAYER_PACKAGES_${FOLDER}})
    endif()

    string(REPLACE "/" "_" export_name ${FOLDER})
    set_target_properties(${library} PROPERTIES EXPORT_NAME ${export_name})
    if(ZT_LAYER_QT_${FOLDER})
        set_target_properties(${library} PROPERTIES AUTOMOC ON)
        target_link_libraries(${library} PUBLIC Qt6::Widgets)
        set(export_set ZTEditWidgetsTargets)
        set(ZT_WIDGET_LIBRARIES ${ZT_WIDGET_LIBRARIES} ${library} PARENT_SCOPE)
    else()
        # Debian's stb headers, for the image decoders.
        target_include_directories(${library} PRIVATE /usr/include/stb)
        set(export_set ZTEditCoreTargets)
        set(ZT_CORE_LIBRARIES ${ZT_CORE_LIBRARIES} ${library} PARENT_SCOPE)
    endif()
    install(TARGETS ${library} EXPORT ${export_set} ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
    zt_add_layer_link_check(${library})
endfunction()

function(zt_add_layer_libraries)
    foreach(folder IN LISTS ZT_LAYER_FOLDERS)
        zt_add_layer_library(${folder})
    endforeach()
    set(ZT_CORE_LIBRARIES ${ZT_CORE_LIBRARIES} PARENT_SCOPE)
    set(ZT_WIDGET_LIBRARIES ${ZT_WIDGET_LIBRARIES} PARENT_SCOPE)
endfunction()
