# The save records are generated while configuring, so that their headers exist before anything is compiled.

find_package(Python3 3.10 REQUIRED COMPONENTS Interpreter)

set(save_generator ${CMAKE_SOURCE_DIR}/tools/savegen/savegen.py)
set(save_schema ${CMAKE_SOURCE_DIR}/src/generated/io2/records.schema)
set(save_output ${CMAKE_BINARY_DIR}/generated-src/generated/io2)

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${save_generator} ${save_schema})
execute_process(COMMAND ${Python3_EXECUTABLE} ${save_generator} ${save_schema} ${save_output}
                COMMAND_ERROR_IS_FATAL ANY)
target_sources(client PRIVATE ${save_output}/Records.cpp)
