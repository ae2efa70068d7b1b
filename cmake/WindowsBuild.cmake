# What the Windows build needs beyond the shared CMakeLists.txt (included only when the
# target is Windows; cross-built on Debian with cmake/mingw-w64-x86_64.cmake).

if(OXIL_TESTS AND NOT TARGET GTest::gtest)
    # Debian ships GoogleTest for Windows only as its sources: build them here.
    set(OXIL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's googletest package)")
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${OXIL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

if(CMAKE_CROSSCOMPILING AND CMAKE_HOST_UNIX)
    # The tests run under Wine, whose drive Z: is the Unix root. Starting a Wine process
    # costs more than most single tests, so ctest runs each test program once.
    set(OXIL_VST3_BUNDLE "Z:${OXIL_VST3_BUNDLE}")
    set(OXIL_TEST_WHOLE_PROGRAMS ON)
endif()

if(MINGW)
    target_include_directories(oxil_juce BEFORE PRIVATE ${CMAKE_CURRENT_LIST_DIR}/mingw-include)
endif()
