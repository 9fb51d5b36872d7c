# Shared build helpers: warnings and sanitizers for every project target, one library per source
# folder, tests registered case by case (once per back end for database tests).

include(GoogleTest)

option(TARVIK_WERROR "Treat compiler warnings as errors" OFF)
option(TARVIK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

# Third-party headers come in through imported targets, so they are system headers and stay quiet.
# Designated initializers leave the members they do not name at their defaults on purpose.
add_compile_options(-Wall -Wextra -Wshadow -Wno-missing-field-initializers)
if(TARVIK_WERROR)
    add_compile_options(-Werror)
endif()
# Paths of the checkout stay out of what __FILE__ gives, so that a second checkout of the same
# tree (a clean clone for CI) reuses the compiler cache's objects.
add_compile_options(-fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
# clang stamps a precompiled header with its headers' times; without the stamp a header rebuilt
# from unchanged headers has the same bytes, so the cached objects that use it still hit.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()
# lld links the large Debug executables (the tests hold every subsystem) several times faster
# than the default linker; without it the default linker is used.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld TARVIK_HAVE_LLD)
if(TARVIK_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
endif()
if(TARVIK_SANITIZE)
    set(sanitize_flags -fsanitize=address,undefined -fno-omit-frame-pointer)
    add_compile_options(${sanitize_flags})
    add_link_options(${sanitize_flags})
endif()

# The tests run under GoogleTest: Qt Test's folder macros would only write the build folder into
# every test object, and a second checkout could not reuse the compiler cache's objects.
get_target_property(_qt_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER _qt_test_definitions EXCLUDE REGEX "^QT_TESTCASE_")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${_qt_test_definitions}")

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

# Environment of every test run: sanitizer options when the build has them.
set(tarvik_test_environment "QT_QPA_PLATFORM=offscreen")
if(TARVIK_SANITIZE)
    list(APPEND tarvik_test_environment
         "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
         "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
endif()

# tarvik_test(NAME [SOURCES ...] LIBS ... [DATABASE] [WIDGETS] [ENVIRONMENT VAR=value ...]): without
# SOURCES, every .cpp of the folder. Each test case is its own ctest entry, labelled with its
# folder under tests/; ENVIRONMENT adds to what every test runs with.
# DATABASE cases run twice, prefixed "sqlite." and "pg." (skipped unless TARVIK_TEST_PG is set).
# WIDGETS executables get a QApplication and the widget fixtures; the others a QCoreApplication.
function(tarvik_test name)
    cmake_parse_arguments(ARG "DATABASE;WIDGETS" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
    if(NOT ARG_SOURCES)
        file(GLOB_RECURSE ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    endif()
    # Headers are listed so that moc follows a Q_OBJECT added after configuring.
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_executable(${name} ${ARG_SOURCES} ${headers})
    if(ARG_WIDGETS)
        target_link_libraries(${name} PRIVATE ${ARG_LIBS} tarvik_testsupport_ui tarvik_testmain_ui
                              Qt6::Test)
        target_precompile_headers(${name} REUSE_FROM tarvik_test_pch_ui)
    else()
        target_link_libraries(${name} PRIVATE ${ARG_LIBS} tarvik_testsupport tarvik_testmain
                              Qt6::Test)
        target_precompile_headers(${name} REUSE_FROM tarvik_test_pch)
    endif()

    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "/.*" "" top ${folder})
    set(labels ${top})
    if(NOT folder STREQUAL top)
        list(APPEND labels ${folder})
    endif()

    # Listing happens when ctest starts, not after linking: a slow listing on a loaded machine
    # then never fails the build, and the list is read again only when the executable changed.
    # Parameterised cases are named by their index: a printed parameter may hold addresses.
    set(discovery DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES)
    if(ARG_DATABASE)
        set(backends sqlite pg)
    else()
        set(backends none)
    endif()
    foreach(backend ${backends})
        set(env ${tarvik_test_environment} ${ARG_ENVIRONMENT})
        set(test_labels ${labels})
        set(prefix "")
        if(NOT backend STREQUAL "none")
            list(APPEND env "TARVIK_TEST_BACKEND=${backend}")
            list(APPEND test_labels ${backend})
            set(prefix "${backend}.")
        endif()
        set(list_name ${name}_${backend}_tests)
        gtest_discover_tests(${name} ${discovery} TEST_PREFIX "${prefix}" TEST_LIST ${list_name}
                             PROPERTIES SKIP_RETURN_CODE 77)
        # List-valued properties do not survive the discovery script, so they are set on the
        # listed tests by a file ctest reads after it.
        set(properties ${CMAKE_CURRENT_BINARY_DIR}/${list_name}_properties.cmake)
        file(WRITE ${properties}
             "if(${list_name})\n"
             "  set_tests_properties(\${${list_name}} PROPERTIES\n"
             "                      ENVIRONMENT \"${env}\" LABELS \"${test_labels}\")\n"
             "endif()\n")
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties})
    endforeach()
endfunction()

# Unity batches: twelve files and about 90 kB of source at most, as many batches as that needs,
# each holding about the same size of source: a batch's cost grows with the code it holds, and
# each batch more costs the headers and inline code again. The batches are our own files naming
# their sources from the checkout's root ("src/..."), where CMake's name them by absolute path: a
# second checkout then hits the compiler cache's direct mode instead of preprocessing every batch
# again.
set(TARVIK_UNITY_BATCH_FILES 12)
set(TARVIK_UNITY_BATCH_BYTES 90000)

function(tarvik_unity_batches target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(files "")
    set(total 0)
    foreach(source ${sources})
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
        get_source_file_property(skip ${path} TARGET_DIRECTORY ${target}
                                 SKIP_UNITY_BUILD_INCLUSION)
        get_source_file_property(generated ${path} TARGET_DIRECTORY ${target} GENERATED)
        if(path MATCHES "\\.cpp$" AND NOT skip AND NOT generated
           AND path MATCHES "^${PROJECT_SOURCE_DIR}/")
            file(SIZE ${path} bytes)
            math(EXPR total "${total} + ${bytes}")
            list(APPEND files ${path})
        endif()
    endforeach()
    list(LENGTH files count)
    if(count EQUAL 0)
        return()
    endif()
    set(most ${TARVIK_UNITY_BATCH_FILES})
    math(EXPR batch_count "(${count} + ${most} - 1) / ${most}")
    math(EXPR by_size "(${total} + ${TARVIK_UNITY_BATCH_BYTES} - 1) / ${TARVIK_UNITY_BATCH_BYTES}")
    if(by_size GREATER count)
        set(by_size ${count})
    endif()
    if(by_size GREATER batch_count)
        set(batch_count ${by_size})
    endif()

    set(batch 0)
    set(in_batch 0)
    set(filled 0)
    set(placed 0)
    set(content "")
    set(batches "")
    foreach(path ${files})
        file(SIZE ${path} bytes)
        math(EXPR filled "${filled} + ${bytes}")
        math(EXPR in_batch "${in_batch} + 1")
        math(EXPR placed "${placed} + 1")
        file(RELATIVE_PATH from_root ${PROJECT_SOURCE_DIR} ${path})
        string(APPEND content "#include \"${from_root}\"\n")
        set_source_files_properties(${path} TARGET_DIRECTORY ${target}
                                    PROPERTIES HEADER_FILE_ONLY ON)
        # A batch closes once the files so far fill their share of the batches so far, if the
        # files left still fit in the batches left.
        math(EXPR share "(${batch} + 1) * ${total} / ${batch_count}")
        math(EXPR room "(${batch_count} - ${batch} - 1) * ${most}")
        math(EXPR left "${count} - ${placed}")
        if((filled GREATER_EQUAL share AND left LESS_EQUAL room AND left GREATER 0)
           OR in_batch EQUAL most)
            set(file ${binary_dir}/${target}_batches/batch_${batch}.cpp)
            file(CONFIGURE OUTPUT ${file} CONTENT "${content}")
            list(APPEND batches ${file})
            math(EXPR batch "${batch} + 1")
            set(in_batch 0)
            set(content "")
        endif()
    endforeach()
    if(NOT content STREQUAL "")
        set(file ${binary_dir}/${target}_batches/batch_${batch}.cpp)
        file(CONFIGURE OUTPUT ${file} CONTENT "${content}")
        list(APPEND batches ${file})
    endif()
    target_sources(${target} PRIVATE ${batches})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
endfunction()

# tarvik_finish_targets(DIR): once every target exists, for the targets of DIR and below: unity
# batches, and a target whose headers declare no Qt object gets its empty moc file compiled
# without the precompiled header, whose loading (150-210 MB) costs seconds. A Q_OBJECT added
# later without configuring again only compiles that file without it.
function(tarvik_finish_targets dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
            continue()
        endif()
        get_target_property(source_dir ${target} SOURCE_DIR)
        get_target_property(unity ${target} UNITY_BUILD)
        if(unity)
            tarvik_unity_batches(${target})
            set_target_properties(${target} PROPERTIES UNITY_BUILD OFF)
        endif()

        get_target_property(automoc ${target} AUTOMOC)
        if(NOT automoc)
            continue()
        endif()
        get_target_property(sources ${target} SOURCES)
        set(declares_qt_object FALSE)
        foreach(source ${sources})
            # moc reads the listed headers and the header beside each source of the same name.
            get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
            string(REGEX REPLACE "\\.cpp$" ".h" header ${path})
            if(EXISTS ${header} AND NOT IS_DIRECTORY ${header})
                file(STRINGS ${header} found REGEX "Q_(OBJECT|GADGET|NAMESPACE)" LIMIT_COUNT 1)
                if(found)
                    set(declares_qt_object TRUE)
                    break()
                endif()
            endif()
        endforeach()
        if(NOT declares_qt_object)
            get_target_property(binary_dir ${target} BINARY_DIR)
            set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
                TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        tarvik_finish_targets(${subdir})
    endforeach()
endfunction()
