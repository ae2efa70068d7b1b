# Cross-builds the 64-bit Windows plug-in on Debian with MinGW-w64 (posix thread model,
# so std::thread and std::mutex are available).
#
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# OXIL_WINDOWS_PREFIX may name a folder holding libraries built with this toolchain
# (scripts/build-windows.sh builds libpng and libjpeg there); it is searched before the
# MinGW-w64 system folder.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(OXIL_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${OXIL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OXIL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${OXIL_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${OXIL_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${OXIL_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# JUCE's module objects exceed the 2^16 sections of a plain COFF object.
set(CMAKE_C_FLAGS_INIT "-Wa,-mbig-obj")
set(CMAKE_CXX_FLAGS_INIT "-Wa,-mbig-obj")

# Everything static, so neither the plug-in nor a test program needs MinGW's runtime
# DLLs (libgcc, libstdc++, winpthread) or zlib's next to it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Libraries and headers come from the MinGW-w64 tree and our own prefix only; programs
# (juceaide, pkg-config) and CMake packages (JUCE's build functions) from the host.
set(OXIL_WINDOWS_PREFIX "" CACHE PATH "Prefix of libraries cross-built for Windows")
set(CMAKE_FIND_ROOT_PATH ${OXIL_WINDOWS_PREFIX} /usr/${OXIL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# MinGW-w64's zlib ships an import library beside the archive: take the archive.
set(ZLIB_USE_STATIC_LIBS ON)

# JUCE's build functions and its juceaide helper are Debian's native ones; the
# multiarch folder they live in is not searched when the target is Windows.
if(NOT JUCE_DIR)
    file(GLOB OXIL_JUCE_CONFIG /usr/lib/*/cmake/JUCE-*/JUCEConfig.cmake /usr/lib/cmake/JUCE-*/JUCEConfig.cmake)
    if(OXIL_JUCE_CONFIG)
        list(GET OXIL_JUCE_CONFIG 0 OXIL_JUCE_CONFIG)
        get_filename_component(JUCE_DIR "${OXIL_JUCE_CONFIG}" DIRECTORY)
        set(JUCE_DIR "${JUCE_DIR}" CACHE PATH "Folder of JUCE's CMake package")
    endif()
endif()

# Test programs run under Wine.
find_program(OXIL_WINE wine)
if(OXIL_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${OXIL_WINE})
endif()
