# The Windows programs as a user finds them: a version resource in each (product, version, description), and
# Release builds stripped of their debug sections. Made with MinGW's windres and linker.
if(NOT MINGW)
    return()
endif()

function(quorvale_windows_executable target description)
    set(QUORVALE_RC_NAME ${target})
    set(QUORVALE_RC_FILE ${target}.exe)
    set(QUORVALE_RC_DESCRIPTION ${description})
    set(rc ${CMAKE_BINARY_DIR}/version/${target}.rc)
    set(object ${CMAKE_BINARY_DIR}/version/${target}_version.o)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/version.rc.in ${rc} @ONLY)
    # Compiled apart from the C++ sources, whose compile options windres does not take.
    add_custom_command(OUTPUT ${object}
        COMMAND ${CMAKE_RC_COMPILER} -O coff -i ${rc} -o ${object}
        DEPENDS ${rc} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/version.rc.in
        VERBATIM)
    # The programs are defined in folders of their own, so the object reaches them as a link input.
    add_custom_target(${target}_version DEPENDS ${object})
    add_dependencies(${target} ${target}_version)
    target_link_libraries(${target} PRIVATE ${object})
    target_link_options(${target} PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
endfunction()

quorvale_windows_executable(Quorvale "Quorvale: the shell of mini features")
quorvale_windows_executable(QuorvaleHalcyra "QuorvaleHalcyra: the bilingual guide")
quorvale_windows_executable(Tarrowby "Tarrowby: the story game")
quorvale_windows_executable(VossmereLauncher "Vossmere Launcher: starts an edition of Quorvale")
