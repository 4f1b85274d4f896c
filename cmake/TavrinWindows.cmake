# The Windows build. The window needs Qt 6 for Windows; without it the file core, the pure
# tables, the game directory lookup, tavrin-cli and their tests are built.
find_package(Qt6 QUIET COMPONENTS Core Gui Widgets Multimedia Test)
if(Qt6_FOUND)
    set(TAVRIN_WINDOW ON)
else()
    set(TAVRIN_WINDOW OFF)
    message(STATUS "Qt 6 for Windows not found: the window is left out, tavrin-cli is built")
endif()

# Cross-built programs and tests run under Wine, in a prefix of their own in the build folder.
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(TAVRIN_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine-prefix")
    set(CMAKE_CROSSCOMPILING_EMULATOR
        "${CMAKE_SOURCE_DIR}/scripts/wine-run.sh;${TAVRIN_WINE_PREFIX}")
endif()

# Unicode Windows calls, and no min/max macros from windows.h.
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
