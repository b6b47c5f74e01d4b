# One folder = one library target = one layer. Sources are picked up from the folder so that adding a
# class never means editing a shared list; a layer links only to the layers below it.
function(verbarium_layer name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(sources)
        add_library(verbarium_${name} STATIC ${sources})
        set(scope PUBLIC)
    else()
        add_library(verbarium_${name} INTERFACE)
        set(scope INTERFACE)
    endif()
    add_library(verbarium::${name} ALIAS verbarium_${name})
    target_include_directories(verbarium_${name} ${scope} ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(verbarium_${name} ${scope} ${ARG_DEPS})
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
