# What `cmake --install` puts under its prefix: the program in bin/, its data file and the demo
# module in share/corvantinelle/ (the place a stripped program looks for its data, ../share/
# corvantinelle/ from its own folder, so these two folder names are fixed), the desktop entry,
# the icons of the theme every desktop falls back to, and the manual page.

add_library(icon_design STATIC ${CMAKE_SOURCE_DIR}/tools/icon_writer/icon_design.cpp)
target_include_directories(icon_design PUBLIC ${CMAKE_SOURCE_DIR})
add_executable(make_icons ${CMAKE_SOURCE_DIR}/tools/icon_writer/make_icons.cpp)
target_link_libraries(make_icons PRIVATE icon_design PNG::PNG)

set(CORV_ICON_THEME ${CMAKE_BINARY_DIR}/assets/icons/hicolor)
set(CORV_ICON_STAMP ${CORV_ICON_THEME}/scalable/apps/corvantinelle.svg)
add_custom_command(
    OUTPUT ${CORV_ICON_STAMP}
    COMMAND make_icons ${CORV_ICON_THEME}
    DEPENDS make_icons
    COMMENT "Drawing the program's icons"
    VERBATIM)
add_custom_target(icons ALL DEPENDS ${CORV_ICON_STAMP})

install(TARGETS corvantinelle RUNTIME DESTINATION bin)
install(FILES ${CORV_DATA_STORE} ${CORV_DEMO_MODULE} DESTINATION share/corvantinelle)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/corvantinelle.desktop DESTINATION share/applications)
install(DIRECTORY ${CORV_ICON_THEME} DESTINATION share/icons)
# The manual page names the version the program reports.
configure_file(${CMAKE_SOURCE_DIR}/packaging/corvantinelle.1.in ${CMAKE_BINARY_DIR}/assets/corvantinelle.1
               @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/assets/corvantinelle.1 DESTINATION share/man/man1)
