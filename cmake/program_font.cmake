# The program's proportional font is drawn as text in gfx/program_font.txt; program_font_convert
# turns it into the font data at build time and the generated source becomes part of
# corvantinelle_core.

# The reader of the font text, shared with the title logo's renderer.
add_library(font_text STATIC ${CMAKE_SOURCE_DIR}/tools/program_font/font_text.cpp)
target_include_directories(font_text PUBLIC ${CMAKE_SOURCE_DIR})

add_executable(program_font_convert
               ${CMAKE_SOURCE_DIR}/tools/program_font/program_font_convert.cpp)
target_link_libraries(program_font_convert PRIVATE font_text)

set(PROGRAM_FONT_TEXT ${CMAKE_SOURCE_DIR}/gfx/program_font.txt)
set(PROGRAM_FONT_SOURCE ${CMAKE_BINARY_DIR}/generated/program_font_data.cpp)
add_custom_command(
    OUTPUT ${PROGRAM_FONT_SOURCE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND program_font_convert ${PROGRAM_FONT_TEXT} ${PROGRAM_FONT_SOURCE}
    DEPENDS program_font_convert ${PROGRAM_FONT_TEXT}
    COMMENT "Converting the program's font"
    VERBATIM)
target_sources(corvantinelle_core PRIVATE ${PROGRAM_FONT_SOURCE})

# A picture of the font as the program draws it: program_font_sheet OUTPUT_PNG.
add_executable(program_font_sheet
               ${CMAKE_SOURCE_DIR}/tools/program_font/program_font_sheet.cpp)
target_link_libraries(program_font_sheet PRIVATE corvantinelle_core)
