# Checks quorvale_c_string_literal on a table of settings (run with cmake -P). With -DLINE_END=ON it hands
# it a setting holding a line end instead, which must stop the configure with a message naming the setting.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/c_string_literal.cmake)

if(LINE_END)
    quorvale_c_string_literal(unused QUORVALE_ADMIN_PASSWORD "first\nsecond")
    return()
endif()

set(failures 0)
# Each case: the setting as typed, then the text that must stand between the quotes in the header.
foreach(case IN ITEMS
        "studio@talvyr.example|studio@talvyr.example"
        "6157|6157"
        "say \"hi\"|say \\\"hi\\\""
        "C:\\key|C:\\\\key"
        "\\\"|\\\\\\\""
        "\"\\|\\\"\\\\"
        "|")
    string(FIND "${case}" "|" bar)
    string(SUBSTRING "${case}" 0 ${bar} value)
    math(EXPR after "${bar} + 1")
    string(SUBSTRING "${case}" ${after} -1 expected)
    quorvale_c_string_literal(actual SETTING "${value}")
    if(NOT actual STREQUAL expected)
        message(SEND_ERROR "[${value}] became [${actual}], expected [${expected}]")
        math(EXPR failures "${failures} + 1")
    endif()
endforeach()
if(failures EQUAL 0)
    message(STATUS "every setting escaped as expected")
endif()
