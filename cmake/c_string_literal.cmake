# quorvale_c_string_literal: a build setting made safe to stand between double quotes in C++.
#
# A backslash and a double quote are escaped (backslashes first, so the escape added for a quote is not
# doubled). A control character (a line end, a tab...) is rejected: it has no place in an address or an
# access word, and would end the line the header writes.
function(quorvale_c_string_literal out_var name value)
    foreach(code RANGE 1 31)
        string(ASCII ${code} control)
        string(FIND "${value}" "${control}" at)
        if(NOT at EQUAL -1)
            message(FATAL_ERROR "${name} holds a control character (code ${code}); use printable characters only")
        endif()
    endforeach()
    string(REPLACE "\\" "\\\\" escaped "${value}")
    string(REPLACE "\"" "\\\"" escaped "${escaped}")
    set(${out_var} "${escaped}" PARENT_SCOPE)
endfunction()
