# A layer's headers are reached as "<layer>/Name.h" through an include folder of its own that holds
# only a link to src/<layer>. A target sees its own folder and, through what it links, those of the
# layers below it, never src/ as a whole: an upward include does not compile.
# A layer inside another (catalogue/model) is reached as "<layer>/<part>/Name.h" the same way.
function(verbarium_layer_includes target name scope)
    string(REPLACE "/" "_" flat ${name})
    set(root ${PROJECT_BINARY_DIR}/layer-include/${flat})
    get_filename_component(parent ${root}/${name} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT EXISTS ${root}/${name})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${name} ${root}/${name} SYMBOLIC)
    endif()
    target_include_directories(${target} ${scope} ${root})
endfunction()

# One folder = one library target = one layer. Sources are picked up from the folder so that adding a
# class never means editing a shared list; a layer links only to the layers below it.
function(verbarium_layer name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    string(REPLACE "/" "_" flat ${name})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(sources)
        add_library(verbarium_${flat} STATIC ${sources})
        set(scope PUBLIC)
    else()
        add_library(verbarium_${flat} INTERFACE)
        set(scope INTERFACE)
    endif()
    add_library(verbarium::${flat} ALIAS verbarium_${flat})
    verbarium_layer_includes(verbarium_${flat} ${name} ${scope})
    target_link_libraries(verbarium_${flat} ${scope} ${ARG_DEPS})
endfunction()

# One test executable per layer, from every *Test.cpp in tests/<layer>.
function(verbarium_layer_tests layer)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${layer}/*Test.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${layer}_tests ${sources})
    target_link_libraries(${layer}_tests PRIVATE verbarium_test_fixtures ${ARG_DEPS} GTest::gtest GTest::gtest_main)
    target_compile_definitions(${layer}_tests PRIVATE VERBARIUM_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    # Parameters are named by the suites themselves; their values would only make names long.
    gtest_discover_tests(${layer}_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES ENVIRONMENT "VERBARIUM_REALDATA=${VERBARIUM_REALDATA}")
endfunction()
