include(GoogleTest)
if(WIN32)
    # Debian packs GoogleTest's sources; they are built for the target like the project.
    set(TAVRIN_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest's source folder")
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    # It names its targets GTest::gtest and GTest::gtest_main, as the installed package does.
    add_subdirectory("${TAVRIN_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
else()
    find_package(GTest REQUIRED)
endif()

set(TAVRIN_CORPUS_DIR "${CMAKE_SOURCE_DIR}/../shared/corpus" CACHE PATH
    "Folder of real game files that tests read when it is present")

# tavrin_add_test(NAME name SOURCES ... LIBS ... [GUI] [SERIAL])
# One GoogleTest executable; each of its tests becomes a CTest test. GUI tests run offscreen;
# SERIAL tests run while no other test runs.
function(tavrin_add_test)
    cmake_parse_arguments(T "GUI;SERIAL" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    if(T_GUI)
        set(main tavrin_gui_test_main)
    else()
        set(main GTest::gtest_main)
    endif()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest ${main} tavrin_warnings)
    target_compile_definitions(${T_NAME} PRIVATE
        TAVRIN_CORPUS_DIR="${TAVRIN_CORPUS_DIR}"
        TAVRIN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    # The discovered tests' properties pass through a script that splits every list, so the
    # environment holds one variable; the sanitizers stop at the first error by their build
    # flags, and the GUI tests' main goes offscreen and away from any sound server itself.
    set(env "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
    set(serial FALSE)
    if(T_SERIAL)
        set(serial TRUE)
    endif()
    gtest_discover_tests(${T_NAME}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "${env}" TIMEOUT 120 RUN_SERIAL ${serial})
endfunction()
