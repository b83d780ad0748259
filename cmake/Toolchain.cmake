# Language level, warnings and the tools that keep builds fast.

option(DRIFTKIN_SANITIZE "Check addresses and undefined behaviour at run time" OFF)
option(DRIFTKIN_FUZZ "Build the fuzz targets with libFuzzer, and every library with its coverage hooks" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# Replays must come out the same everywhere, so a multiply and an add are never fused.
add_compile_options(-ffp-contract=off -pthread -ffunction-sections -fdata-sections)
add_compile_options(-Wall -Wextra -Werror -Wsuggest-override -Wno-missing-field-initializers)
add_link_options(-Wl,--gc-sections)

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp" -Wno-missing-designated-field-initializers -Wsign-compare
                        -Wno-mismatched-tags)
    # Debian 12's std::stable_sort calls a function that the same library marks as deprecated.
    add_compile_options(-Wno-deprecated-declarations)
else()
    # g++ 12 reports these inside the standard library for correct code once it optimises.
    add_compile_options(-Wno-restrict -Wno-maybe-uninitialized -Wno-array-bounds -Wno-stringop-overflow
                        -Wno-stringop-overread -Wno-use-after-free -Wno-free-nonheap-object)
endif()

if(DRIFTKIN_SANITIZE OR DRIFTKIN_FUZZ)
    set(sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
    add_compile_options(${sanitizers} -fno-omit-frame-pointer)
    # Fifty-odd checked programs each hold the whole game: without position independence they shed their
    # relocation tables, and with their line tables packed they take a third less disk.
    add_link_options(${sanitizers} -no-pie -Wl,--compress-debug-sections=zlib)
endif()
if(DRIFTKIN_FUZZ)
    # The fuzz targets alone link libFuzzer's engine and its main; the rest only reports what it covered.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
                                    CCACHE_DEPEND=true ${CCACHE})
endif()

# Thin archives only list their objects, so changing one source file does not copy the rest.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcsT <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qsT <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "")
