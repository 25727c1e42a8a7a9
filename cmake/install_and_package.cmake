# What `cmake --install` puts where, and the packages made of it: the .deb,
# the Windows zip and the source archive.
include(GNUInstallDirs)

set(TARVOLD_MAINTAINER "The TARVOLD project <tarvold@tarvold.invalid>" CACHE STRING
  "The packages' Maintainer, a name and an address: a packager sets their own")
option(TARVOLD_DEBIAN_LAYOUT
  "Install the documents a Debian package carries (copyright, changelog) in place of LICENSE" OFF)
string(REGEX REPLACE "^.*<(.*)>.*$" "\\1" TARVOLD_MAINTAINER_ADDRESS "${TARVOLD_MAINTAINER}")

# The time that every packaged file and archive entry carries, so that two
# builds of one commit give the same bytes: SOURCE_DATE_EPOCH when it is
# set, else the commit's time, else the date of the changelog's last entry.
set(TARVOLD_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(TARVOLD_SOURCE_DATE_EPOCH STREQUAL "" AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  find_package(Git QUIET)
  if(Git_FOUND)
    # The checkout may belong to another user (a CI machine's): it is ours to read.
    execute_process(COMMAND ${GIT_EXECUTABLE} -c safe.directory=${PROJECT_SOURCE_DIR}
                            log -1 --format=%ct
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE TARVOLD_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
      ERROR_QUIET)
  endif()
endif()
if(TARVOLD_SOURCE_DATE_EPOCH STREQUAL "")
  # Outside a checkout, as from the source archive: the changelog's date.
  file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
  string(REGEX REPLACE "^.*  " "" changelog_date "${changelog_trailer}")
  execute_process(COMMAND date -u -d "${changelog_date}" +%s
    OUTPUT_VARIABLE TARVOLD_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()

# Documents: the plain install and the Windows zip carry README and LICENSE;
# a Debian package carries the copyright file and the changelog instead.
if(WIN32)
  set(document_dir .)
else()
  set(document_dir ${CMAKE_INSTALL_DOCDIR})
endif()
install(FILES README.md DESTINATION ${document_dir})
find_program(GZIP_PROGRAM gzip)
if(TARVOLD_DEBIAN_LAYOUT)
  if(NOT GZIP_PROGRAM)
    message(FATAL_ERROR "The Debian package needs gzip")
  endif()
  configure_file(packaging/debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/debian/copyright @ONLY)
  configure_file(packaging/debian/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog @ONLY)
  set(changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz)
  add_custom_command(OUTPUT ${changelog_gz}
    COMMAND ${GZIP_PROGRAM} -9n -c ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog > ${changelog_gz}
    DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog
    VERBATIM)
  add_custom_target(debian_changelog ALL DEPENDS ${changelog_gz})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian/copyright ${changelog_gz}
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  install(FILES LICENSE DESTINATION ${document_dir})
endif()

install(TARGETS tarvold RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The package's program has no compiler notes; cpack strips its symbols.
if(TARVOLD_DEBIAN_LAYOUT AND CMAKE_OBJCOPY)
  add_custom_command(TARGET tarvold POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:tarvold>
    VERBATIM)
endif()
file(GLOB shipped_skeleton_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/samples/*)
foreach(skeleton_dir IN LISTS shipped_skeleton_dirs)
  get_filename_component(skeleton ${skeleton_dir} NAME)
  install(FILES ${skeleton_dir}/TARVOLD.DAT DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvold/${skeleton})
  # Its earlier versions, each as its changes, for the updates of programs
  # that they made.
  file(GLOB skeleton_history CONFIGURE_DEPENDS ${skeleton_dir}/history/*)
  if(skeleton_history)
    install(FILES ${skeleton_history}
      DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvold/${skeleton}/history)
  endif()
endforeach()

if(WIN32)
  # No man on Windows: the page as plain text, rendered here.
  find_program(GROFF_PROGRAM groff)
  if(GROFF_PROGRAM)
    set(man_page_text ${CMAKE_CURRENT_BINARY_DIR}/tarvold.1.txt)
    add_custom_command(OUTPUT ${man_page_text}
      COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8
              ${GROFF_PROGRAM} -man -Tutf8 -P-cbou ${CMAKE_CURRENT_SOURCE_DIR}/man/tarvold.1
              > ${man_page_text}
      DEPENDS man/tarvold.1
      VERBATIM)
    add_custom_target(man_page ALL DEPENDS ${man_page_text})
    install(FILES ${man_page_text} DESTINATION .)
  endif()
else()
  # Where bash-completion loads a command's completion from when it is first used.
  install(FILES completion/tarvold DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
  # The man page is installed compressed, reproducibly (-n: no name, no time).
  if(GZIP_PROGRAM)
    set(man_page_gz ${CMAKE_CURRENT_BINARY_DIR}/tarvold.1.gz)
    add_custom_command(OUTPUT ${man_page_gz}
      COMMAND ${GZIP_PROGRAM} -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/man/tarvold.1 > ${man_page_gz}
      DEPENDS man/tarvold.1
      VERBATIM)
    add_custom_target(man_page ALL DEPENDS ${man_page_gz})
    install(FILES ${man_page_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    install(FILES man/tarvold.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endif()

# The skeletons for the package's description, from samples/ itself: each
# name with the first line of its template, wrapped within the 80 columns
# that a description line may take.
list(LENGTH shipped_skeleton_dirs skeleton_count)
set(skeleton_list "")
foreach(skeleton_dir IN LISTS shipped_skeleton_dirs)
  get_filename_component(skeleton ${skeleton_dir} NAME)
  file(STRINGS ${skeleton_dir}/TARVOLD.DAT first_line LIMIT_COUNT 1)
  string(REGEX REPLACE "[\r;]" "" first_line "${first_line}")
  string(REPLACE " " ";" words "${skeleton}: ${first_line}")
  set(wrapped " *")
  foreach(word IN LISTS words)
    string(LENGTH "${wrapped} ${word}" length)
    if(length GREATER 76)
      string(APPEND skeleton_list "${wrapped}\n")
      set(wrapped "   ")
    endif()
    string(APPEND wrapped " ${word}")
  endforeach()
  string(APPEND skeleton_list "${wrapped}\n")
endforeach()

set(CPACK_PACKAGE_NAME tarvold)
set(CPACK_PACKAGE_VENDOR "The TARVOLD project")
set(CPACK_PACKAGE_CONTACT "${TARVOLD_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "creates the source files of a new Windows program from a skeleton")
# The extended description, in lines that lintian accepts; "." stands for
# an empty line between its paragraphs.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "TARVOLD reads a skeleton template, cuts it into segments at its\n"
  "directive lines and writes each segment into one source file named after\n"
  "the base path given on the command line: the C file, the header, the\n"
  "definition file, the make file, the resource script or a file of the\n"
  "template's own extension, with every marker %%APP replaced by the base\n"
  "path.\n"
  ".\n"
  "It comes with ${skeleton_count} skeletons of modern Win32 programs, each with a\n"
  "manifest and a GNU make file for the MinGW-w64 cross compilers:\n"
  "${skeleton_list}"
  ".\n"
  "--check warns of a template's traps, --dry-run shows what a run would do\n"
  "and --no-clobber keeps files that exist.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The .deb, which installs under /usr (cpack_options.cmake.in sets that for
# it alone).
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARVOLD_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The programs it starts are built with make and the MinGW-w64 C and C++
# compilers, for 64-bit and 32-bit Windows (the cpp skeleton is C++).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "make, gcc-mingw-w64-x86-64, gcc-mingw-w64-i686, g++-mingw-w64-x86-64, g++-mingw-w64-i686")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# The Windows zip: one folder holding bin\tarvold.exe, share\tarvold\NAME\
# and the documents, as the skeleton lookup expects.
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME tarvold-${PROJECT_VERSION}-win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR DEB)
endif()

# The source archive: the tree without what git and the builds keep.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME tarvold-${PROJECT_VERSION})
string(REPLACE "." "\\\\." source_pattern "^${PROJECT_SOURCE_DIR}/")
set(CPACK_SOURCE_IGNORE_FILES "${source_pattern}\\\\.git/" "${source_pattern}\\\\.git$"
  "${source_pattern}build/"
  "${source_pattern}demo/" "${source_pattern}\\\\.cache/" "${source_pattern}compile_commands\\\\.json$")
# cpack reads this when it starts: every archive entry gets the one time.
configure_file(packaging/cpack_options.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/cpack_options.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpack_options.cmake)
include(CPack)
