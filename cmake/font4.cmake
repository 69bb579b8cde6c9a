# The program's proportional font is drawn as text in gfx/font4.txt; font4_convert turns it into
# the font data at build time and the generated source becomes part of corvantinelle_core.

add_executable(font4_convert ${CMAKE_SOURCE_DIR}/tools/font4/font4_convert.cpp)

set(FONT4_TEXT ${CMAKE_SOURCE_DIR}/gfx/font4.txt)
set(FONT4_SOURCE ${CMAKE_BINARY_DIR}/generated/program_font_data.cpp)
add_custom_command(
    OUTPUT ${FONT4_SOURCE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND font4_convert ${FONT4_TEXT} ${FONT4_SOURCE}
    DEPENDS font4_convert ${FONT4_TEXT}
    COMMENT "Converting the program's font"
    VERBATIM)
target_sources(corvantinelle_core PRIVATE ${FONT4_SOURCE})

# A picture of the font as the program draws it: font4_sheet OUTPUT_PNG.
add_executable(font4_sheet ${CMAKE_SOURCE_DIR}/tools/font4/font4_sheet.cpp)
target_link_libraries(font4_sheet PRIVATE corvantinelle_core)
