# The DOS build: build/dos/TARVOLD.COM, of the shared core, the DOS host
# layer and what stands in for the C library (see cmake/dos-toolchain.cmake).
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=include
  OUTPUT_VARIABLE compiler_include OUTPUT_STRIP_TRAILING_WHITESPACE)

add_executable(tarvold_dos
  ${tarvold_shared_sources}
  src/driver/main.cpp
  src/platform/dos/host_dos.cpp
  src/platform/dos/c_library.cpp
  src/platform/dos/format.cpp
  src/platform/dos/start.cpp
)
target_compile_definitions(tarvold_dos PRIVATE TARVOLD_DOS)
# A freestanding compiler takes main for an ordinary function, which the
# start of the program declares and calls.
set_source_files_properties(src/driver/main.cpp TARGET_DIRECTORY tarvold_dos PROPERTIES
  COMPILE_OPTIONS -Wno-missing-declarations)
# Our own standard headers first, then the compiler's (stddef.h, stdint.h,
# stdarg.h); no header of a C library is reached.
target_include_directories(tarvold_dos SYSTEM PRIVATE
  src/platform/dos/include ${compiler_include})
target_include_directories(tarvold_dos PRIVATE src ${CMAKE_CURRENT_BINARY_DIR}/generated)
target_link_libraries(tarvold_dos PRIVATE project_warnings)
set(link_script ${PROJECT_SOURCE_DIR}/src/platform/dos/com.ld)
# The link makes an ELF file, TARVOLD.ELF, and its bytes become the .COM
# program: ld drops the sections that nothing uses only from an ELF file,
# never from one it writes as bare bytes.
target_link_options(tarvold_dos PRIVATE -Wl,-T,${link_script} -Wl,-Map,TARVOLD.MAP -Wl,--no-warn-rwx-segments)
set_target_properties(tarvold_dos PROPERTIES
  OUTPUT_NAME TARVOLD SUFFIX .ELF LINK_DEPENDS ${link_script})
find_program(OBJCOPY_PROGRAM objcopy REQUIRED)
add_custom_command(TARGET tarvold_dos POST_BUILD
  COMMAND ${OBJCOPY_PROGRAM} -O binary TARVOLD.ELF TARVOLD.COM
  BYPRODUCTS TARVOLD.COM
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
  VERBATIM)
