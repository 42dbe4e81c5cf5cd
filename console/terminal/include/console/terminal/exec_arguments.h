// The argument and environment vectors that execve takes, made from strings.
#pragma once

#include <string>
#include <vector>

namespace quorvale::terminal {

// Pointers to the strings' characters, then the null pointer that ends the vector; valid while the strings
// stay as they are. Made before fork, since the child may only call what is async-signal-safe.
inline std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace quorvale::terminal
