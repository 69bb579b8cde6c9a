# The video BIOS character sets are not stored in the tree: rom_fonts_convert builds them at build
# time from the VGA console fonts of Debian's console-setup-linux package (public domain / MIT),
# in code page 437 order, and the generated source becomes part of corvantinelle_core.

find_package(ZLIB REQUIRED)

add_executable(rom_fonts_convert ${CMAKE_SOURCE_DIR}/tools/rom_fonts/rom_fonts_convert.cpp)
target_link_libraries(rom_fonts_convert PRIVATE ZLIB::ZLIB)
target_include_directories(rom_fonts_convert PRIVATE ${CMAKE_SOURCE_DIR})

set(CORV_CONSOLE_FONT_DIR "/usr/share/consolefonts" CACHE PATH
    "Folder holding the console fonts the BIOS character sets are converted from")

# Per cell height: the main font first, then fonts that fill in what it lacks.
set(CORV_ROM_FONTS_8x16 FullGreek-VGA16 Uni2-VGA16)
set(CORV_ROM_FONTS_8x14 Uni2-VGA14)
set(CORV_ROM_FONTS_8x8 Uni2-VGA8 FullGreek-VGA8)

set(rom_font_args)
set(rom_font_files)
foreach(size 8x16 8x14 8x8)
    foreach(name ${CORV_ROM_FONTS_${size}})
        find_file(CORV_FONT_${name}
                  NAMES ${name}.psf.gz ${name}.psf
                  PATHS ${CORV_CONSOLE_FONT_DIR}
                  NO_DEFAULT_PATH)
        if(NOT CORV_FONT_${name})
            message(FATAL_ERROR
                "Console font ${name}.psf.gz not found in ${CORV_CONSOLE_FONT_DIR}. "
                "The BIOS character sets are converted from it: install the Debian package "
                "console-setup-linux (apt-get install console-setup-linux), or point "
                "CORV_CONSOLE_FONT_DIR at a folder that holds it.")
        endif()
        list(APPEND rom_font_args --${size} ${CORV_FONT_${name}})
        list(APPEND rom_font_files ${CORV_FONT_${name}})
    endforeach()
endforeach()

set(ROM_FONTS_SOURCE ${CMAKE_BINARY_DIR}/generated/rom_fonts_data.cpp)
add_custom_command(
    OUTPUT ${ROM_FONTS_SOURCE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND rom_fonts_convert --out ${ROM_FONTS_SOURCE} ${rom_font_args}
    DEPENDS rom_fonts_convert ${rom_font_files}
    COMMENT "Converting the console fonts to the BIOS character sets"
    VERBATIM)
target_sources(corvantinelle_core PRIVATE ${ROM_FONTS_SOURCE})
