// Standard descriptors closed by whoever started the program, held by /dev/null so nothing else takes their numbers.
#pragma once

namespace quorvale::terminal {

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null, so that no pipe, terminal or file the
// program opens later becomes standard input or output. Called before anything opens a descriptor.
// Standard input reads as /dev/null does (at once the end); standard output and error are opened for
// reading only, so a write fails with EBADF as it did on the closed descriptor and output nobody can
// read is noticed as lost rather than swallowed.
void holdClosedStandardDescriptors();

}  // namespace quorvale::terminal
