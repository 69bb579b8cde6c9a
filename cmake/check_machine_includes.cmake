# The emulated machine's own files are private to it: everything outside platform/machine/
# reaches the machine through the public headers at the top of that folder, never through
# platform/machine/private/ or platform/machine/devices/. Run as a test:
#   cmake -DSOURCE_DIR=<project root> -P check_machine_includes.cmake

set(sources)
foreach(dir engine modules app visual gfx widgets screens platform tests bench fuzz tools)
    file(GLOB_RECURSE found RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
endforeach()
set(offenders)
foreach(source ${sources})
    if(source MATCHES "^platform/machine/")
        continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${source} lines
         REGEX "#include \"platform/machine/(private|devices)/")
    foreach(line ${lines})
        list(APPEND offenders "${source}: ${line}")
    endforeach()
endforeach()
if(offenders)
    list(JOIN offenders "\n  " text)
    message(FATAL_ERROR "Machine internals included from outside the machine:\n  ${text}")
endif()
