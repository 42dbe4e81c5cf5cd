// Wide text written to a Windows console with the console's own wide call.
#pragma once

#include <string_view>

namespace quorvale {

// Writes all of the text to the console behind the handle (a HANDLE), the rest after a partial write;
// stops when the console refuses.
void writeToConsole(void* console, std::wstring_view text);

}  // namespace quorvale
