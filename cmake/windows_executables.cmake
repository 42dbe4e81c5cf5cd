# The Windows programs as a user finds them: in each an application manifest (themed boxes, sharp on every
# monitor, made for Windows 10 and 11) and a version resource (product, version, description), and Release
# builds stripped of their debug sections. Made with MinGW's windres and linker.
if(NOT MINGW)
    return()
endif()

# The manifest names the processor the programs are built for.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(QUORVALE_RC_ARCHITECTURE amd64)
else()
    set(QUORVALE_RC_ARCHITECTURE x86)
endif()

function(quorvale_windows_executable target description)
    set(QUORVALE_RC_NAME ${target})
    set(QUORVALE_RC_FILE ${target}.exe)
    set(QUORVALE_RC_DESCRIPTION ${description})
    set(QUORVALE_RC_MANIFEST ${CMAKE_BINARY_DIR}/resources/${target}.exe.manifest)
    set(rc ${CMAKE_BINARY_DIR}/resources/${target}.rc)
    set(object ${CMAKE_BINARY_DIR}/resources/${target}_resources.o)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/program.manifest.in ${QUORVALE_RC_MANIFEST} @ONLY)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/program.rc.in ${rc} @ONLY)
    # Compiled apart from the C++ sources, whose compile options windres does not take.
    add_custom_command(OUTPUT ${object}
        COMMAND ${CMAKE_RC_COMPILER} -O coff -i ${rc} -o ${object}
        DEPENDS ${rc} ${QUORVALE_RC_MANIFEST}
        VERBATIM)
    # The programs are defined in folders of their own, so the object reaches them as a link input.
    add_custom_target(${target}_resources DEPENDS ${object})
    add_dependencies(${target} ${target}_resources)
    target_link_libraries(${target} PRIVATE ${object})
    target_link_options(${target} PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
endfunction()

quorvale_windows_executable(Quorvale "Quorvale: the shell of mini features")
quorvale_windows_executable(QuorvaleHalcyra "QuorvaleHalcyra: the bilingual guide")
quorvale_windows_executable(Tarrowby "Tarrowby: the story game")
quorvale_windows_executable(VossmereLauncher "Vossmere Launcher: starts an edition of Quorvale")
