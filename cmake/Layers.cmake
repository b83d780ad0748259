# The two kinds of target. Both share one precompiled header.

# layer(NAME FOLDERS folder... USES target... HIDES library...): a library of every source below the folders.
function(layer name)
    cmake_parse_arguments(ARG "" "" "FOLDERS;USES;HIDES" ${ARGN})
    list(TRANSFORM ARG_FOLDERS APPEND "/*.cpp" OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    if(NOT sources)
        file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/empty.cpp CONTENT "")
        set(sources ${CMAKE_BINARY_DIR}/empty.cpp)
    endif()
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARG_USES} PRIVATE ${ARG_HIDES})
    target_precompile_headers(${name} REUSE_FROM precompiled)
endfunction()

# program(NAME SOURCE USES target...)
function(program name source)
    cmake_parse_arguments(ARG "" "" "USES" ${ARGN})
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${source})
        file(GLOB watched CONFIGURE_DEPENDS ${source})
        return()
    endif()
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${ARG_USES})
    target_precompile_headers(${name} REUSE_FROM precompiled)
endfunction()

# precompiled_header(NAME header...): a target whose only product is a precompiled header for others to reuse.
function(precompiled_header name)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/${name}.cpp CONTENT "")
    add_library(${name} OBJECT ${CMAKE_BINARY_DIR}/${name}.cpp)
    target_link_libraries(${name} PRIVATE fmt::fmt)
    target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

include_directories(${CMAKE_SOURCE_DIR}/src)
precompiled_header(precompiled [["platform/core/Core.h"]] <chrono> <filesystem>)
