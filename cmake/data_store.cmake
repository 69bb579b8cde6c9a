# The help pages and the Big Psyco picture are coded at build time into corvantinelle.dat, which
# is appended to the program after every link, with the trailer's offsets counted from the start
# of the program file. The program is relinked whenever the store changes, so the appended copy
# always matches it; a program that already ends in the store is not given a second one.
# An installed program that is stripped loses the store and reads the data file installed beside
# it instead (../share/corvantinelle/ from the program's folder).

file(GLOB HELP_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/data_store/help/*.txt)
set(CORV_DATA_STORE ${CMAKE_BINARY_DIR}/assets/corvantinelle.dat)
add_custom_command(
    OUTPUT ${CORV_DATA_STORE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/assets
    COMMAND make_data_store ${CORV_DATA_STORE} ${HELP_PAGES}
    DEPENDS make_data_store ${HELP_PAGES}
    COMMENT "Coding the help pages and the Big Psyco picture"
    VERBATIM)
add_custom_target(data_store ALL DEPENDS ${CORV_DATA_STORE})

add_dependencies(corvantinelle data_store append_data_store)
set_property(TARGET corvantinelle APPEND PROPERTY LINK_DEPENDS ${CORV_DATA_STORE})
add_custom_command(
    TARGET corvantinelle POST_BUILD
    COMMAND append_data_store $<TARGET_FILE:corvantinelle> ${CORV_DATA_STORE}
    COMMENT "Appending the help pages and the picture to the program"
    VERBATIM)
