# Toolchain: cross-builds the Windows programs with MinGW-w64 for x86_64 (Debian's g++-mingw-w64-x86-64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUORVALE_MINGW_PREFIX x86_64-w64-mingw32)

# Debian ships a posix and a win32 threading flavour; the posix one has the whole C++ thread library.
find_program(CMAKE_CXX_COMPILER NAMES ${QUORVALE_MINGW_PREFIX}-g++-posix ${QUORVALE_MINGW_PREFIX}-g++ REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${QUORVALE_MINGW_PREFIX}-gcc-posix ${QUORVALE_MINGW_PREFIX}-gcc REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${QUORVALE_MINGW_PREFIX}-windres)

# Look for libraries and headers in the MinGW sysroot only, programs on the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QUORVALE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static runtime: each .exe stands alone, with no MinGW DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test executables run under wine where it is installed (ctest and test discovery use this).
find_program(QUORVALE_WINE NAMES wine64 wine)
if(QUORVALE_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORVALE_WINE})
endif()
