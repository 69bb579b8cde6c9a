# The title logo is rendered at build time from the program's font (gfx/program_font.txt) by
# title_logo_render; the generated source becomes part of corvantinelle_core.

add_executable(title_logo_render ${CMAKE_SOURCE_DIR}/tools/title_logo/title_logo_render.cpp)
target_link_libraries(title_logo_render PRIVATE font_text)

set(TITLE_LOGO_SOURCE ${CMAKE_BINARY_DIR}/generated/title_logo_data.cpp)
add_custom_command(
    OUTPUT ${TITLE_LOGO_SOURCE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND title_logo_render ${PROGRAM_FONT_TEXT} ${TITLE_LOGO_SOURCE}
    DEPENDS title_logo_render ${PROGRAM_FONT_TEXT}
    COMMENT "Rendering the title logo"
    VERBATIM)
target_sources(corvantinelle_core PRIVATE ${TITLE_LOGO_SOURCE})
