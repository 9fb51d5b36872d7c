# Shared build helpers: one library per source folder, tests registered once per back end.

# The root of Qt's headers, to tell a widget header from a core one.
get_target_property(_qt_core_includes Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
foreach(dir ${_qt_core_includes})
    if(dir MATCHES "/QtCore$")
        get_filename_component(TARVIK_QT_HEADERS "${dir}" DIRECTORY)
    endif()
endforeach()

# Logic folders must not include a widget or GUI header: the build stops and names the file.
function(tarvik_forbid_widgets name folder)
    file(GLOB files CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}_logic_only.stamp)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} "-DFILES=${files}" "-DQT_HEADERS=${TARVIK_QT_HEADERS}"
                "-DSTAMP=${stamp}" -P ${PROJECT_SOURCE_DIR}/cmake/LogicOnly.cmake
        DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/LogicOnly.cmake
        COMMENT "Checking that ${name} includes no widget header" VERBATIM)
    add_custom_target(${name}_logic_only DEPENDS ${stamp})
    add_dependencies(${name} ${name}_logic_only)
endfunction()

# tarvik_library(NAME [LOGIC] [SOURCES ...] LIBS ...): without SOURCES, every .cpp of the folder
# (subfolders are libraries of their own). LOGIC: Qt Core and Sql only, no widget header.
function(tarvik_library name)
    cmake_parse_arguments(ARG "LOGIC" "" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_SOURCES)
        file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    endif()
    # Headers are listed so that moc follows a Q_OBJECT added after configuring.
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_library(${name} STATIC ${ARG_SOURCES} ${headers})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    if(ARG_LOGIC)
        target_precompile_headers(${name} REUSE_FROM tarvik_pch_logic)
        tarvik_forbid_widgets(${name} ${CMAKE_CURRENT_SOURCE_DIR})
    else()
        target_precompile_headers(${name} REUSE_FROM tarvik_pch_ui)
    endif()
endfunction()

# tarvik_test(NAME [SOURCES ...] LIBS ... [DATABASE]): without SOURCES, every .cpp of the folder.
# DATABASE tests run twice: on SQLite and on PostgreSQL (skipped unless TARVIK_TEST_PG is set).
function(tarvik_test name)
    cmake_parse_arguments(ARG "DATABASE" "" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_SOURCES)
        file(GLOB_RECURSE ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    endif()
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_executable(${name} ${ARG_SOURCES} ${headers})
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
