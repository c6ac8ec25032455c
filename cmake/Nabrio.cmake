# nabrio_add_library(<folder> [DEPS <targets>...])
# Builds the static library nabrio_<folder> from every source file in src/<folder>.
# Sources are globbed so that adding a file never means editing a shared list.
function(nabrio_add_library folder)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    set(target nabrio_${folder})
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
    list(FILTER sources INCLUDE REGEX "\\.(cpp|c)$")
    if(sources)
        file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
        add_library(${target} STATIC ${sources} ${headers})
        target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${target} PUBLIC ${ARG_DEPS})
        target_compile_options(${target} PRIVATE -Wall -Wextra)
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

# nabrio_add_tests(<folder> LIBS <targets>... [ENV <VAR=value>...] [TIMEOUT <seconds>])
# Every tests/<folder>/tst_*.cpp becomes one QtTest executable and one CTest test.
function(nabrio_add_tests folder)
    cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS;ENV" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(test_source ${tests})
        get_filename_component(name ${test_source} NAME_WE)
        set(target ${folder}_${name})
        qt_add_executable(${target} ${test_source} ${helpers})
        target_link_libraries(${target} PRIVATE ${ARG_LIBS} nabrio_testsupport Qt6::Test)
        target_compile_definitions(${target} PRIVATE
            NABRIO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
            NABRIO_CORPUS_DIR="${PROJECT_SOURCE_DIR}/../shared/corpus")
        add_test(NAME ${target} COMMAND ${target})
        set_tests_properties(${target} PROPERTIES
            TIMEOUT ${ARG_TIMEOUT}
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;NABRIO_TEST=1;${ARG_ENV}")
    endforeach()
endfunction()
