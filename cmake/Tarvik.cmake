# Shared build helpers: warnings and sanitizers for every project target, one library per source
# folder, tests registered once per back end.

option(TARVIK_WERROR "Treat compiler warnings as errors" OFF)
option(TARVIK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

# Third-party headers come in through imported targets, so they are system headers and stay quiet.
# Designated initializers leave the members they do not name at their defaults on purpose.
add_compile_options(-Wall -Wextra -Wshadow -Wno-missing-field-initializers)
if(TARVIK_WERROR)
    add_compile_options(-Werror)
endif()
if(TARVIK_SANITIZE)
    set(sanitize_flags -fsanitize=address,undefined -fno-omit-frame-pointer)
    add_compile_options(${sanitize_flags})
    add_link_options(${sanitize_flags})
endif()

# tarvik_library(NAME [SOURCES ...] LIBS ...): without SOURCES, every .cpp below the folder.
function(tarvik_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_SOURCES)
        file(GLOB_RECURSE ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    endif()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    target_precompile_headers(${name} REUSE_FROM tarvik_pch)
endfunction()

# tarvik_test(NAME [SOURCES ...] LIBS ... [DATABASE]): without SOURCES, every .cpp of the folder.
# DATABASE tests run twice: on SQLite and on PostgreSQL (skipped unless TARVIK_TEST_PG is set).
function(tarvik_test name)
    cmake_parse_arguments(ARG "DATABASE" "" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_SOURCES)
        file(GLOB_RECURSE ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} tarvik_testsupport GTest::gtest GTest::gmock)
    target_precompile_headers(${name} REUSE_FROM tarvik_test_pch)
    set(env "QT_QPA_PLATFORM=offscreen")
    if(ARG_DATABASE)
        add_test(NAME ${name}_sqlite COMMAND ${name})
        set_tests_properties(${name}_sqlite PROPERTIES ENVIRONMENT "${env};TARVIK_TEST_BACKEND=sqlite")
        add_test(NAME ${name}_pg COMMAND ${name})
        set_tests_properties(${name}_pg PROPERTIES ENVIRONMENT "${env};TARVIK_TEST_BACKEND=pg"
                             SKIP_RETURN_CODE 77)
    else()
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
    endif()
endfunction()
