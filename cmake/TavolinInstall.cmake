# Installing the course, as any Linux program is installed.
#
#   PREFIX/bin/tavolin                         the one command users type
#   PREFIX/libexec/tavoline/                   every other course program and
#                                              the display: started by the
#                                              course, not by users, so they
#                                              stay off the user's PATH
#   PREFIX/share/man/man1/tavolin.1            the manual page (German)
#   PREFIX/share/man/en/man1/tavolin.1         the same in English (man -L en)
#   PREFIX/share/applications/de.tavoline.tavolin.desktop
#   PREFIX/share/metainfo/de.tavoline.tavolin.metainfo.xml
#   PREFIX/share/icons/hicolor/scalable/apps/tavolin.svg and NxN/apps/tavolin.png
#
# The programs are what registered themselves in the global property
# TAVOLIN_PROGRAMS (linked statically), plus those in TAVOLIN_DISPLAY_PROGRAMS:
# the display front end appends itself there (it links SDL2 and libchafa
# dynamically, so it stays out of TAVOLIN_PROGRAMS; tavolin-display is taken
# by its name anyway). Where the display can open a window of its own (the
# global property TAVOLIN_WINDOW_DISPLAY is ON, or tavolin-display links the
# window library tavolin_window), the desktop entry starts the course in that
# window instead of a terminal. A program not built is not installed.
#
# Included at the end of the top CMakeLists.txt, after every program folder.
include(GNUInstallDirs)

set(TAVOLIN_APP_ID de.tavoline.tavolin)
set(TAVOLIN_ICON_NAME tavolin)
set(TAVOLIN_INSTALL_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/tavoline)

# The launcher finds the program folder relative to bin/ (platform/process.cc).
file(RELATIVE_PATH program_folder_from_bin /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${TAVOLIN_INSTALL_PROGRAM_DIR})
target_compile_definitions(tavolin_platform PRIVATE
                           TAVOLIN_PROGRAM_FOLDER_FROM_BIN="${program_folder_from_bin}")

set(icon_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
set(icon_sizes 16 24 32 48 64 128 256)
set(install_folders ${CMAKE_INSTALL_BINDIR} ${TAVOLIN_INSTALL_PROGRAM_DIR} ${CMAKE_INSTALL_MANDIR}/man1
    ${CMAKE_INSTALL_MANDIR}/en/man1 ${CMAKE_INSTALL_DATADIR}/applications ${CMAKE_INSTALL_DATADIR}/metainfo
    ${icon_dir}/scalable/apps)
foreach(size ${icon_sizes})
  list(APPEND install_folders ${icon_dir}/${size}x${size}/apps)
endforeach()

# Before anything is installed: the folders (and folders above them) that do
# not exist yet, so that make uninstall can remove them again when it leaves
# them empty. Not for CPack's staging folder, which it throws away itself.
set(TAVOLIN_INSTALLED_FILES ${CMAKE_BINARY_DIR}/tavolin-installed-files.txt)
set(TAVOLIN_CREATED_FOLDERS ${CMAKE_BINARY_DIR}/tavolin-created-folders.txt)
install(CODE "
  set(TAVOLIN_INSTALLED_FILES \"${TAVOLIN_INSTALLED_FILES}\")
  set(TAVOLIN_CREATED_FOLDERS \"${TAVOLIN_CREATED_FOLDERS}\")
  set(tavolin_install_folders \"${install_folders}\")")
install(CODE [[
  set(tavolin_created_folders "")
  if(NOT "$ENV{DESTDIR}" MATCHES "/_CPack_Packages/")
    foreach(folder IN LISTS tavolin_install_folders)
      set(path "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${folder}")
      while(NOT EXISTS "${path}" AND NOT path STREQUAL "/")
        list(APPEND tavolin_created_folders "${path}")
        get_filename_component(path "${path}" DIRECTORY)
      endwhile()
    endforeach()
  endif()
]])

get_property(course_programs GLOBAL PROPERTY TAVOLIN_PROGRAMS)
get_property(display_programs GLOBAL PROPERTY TAVOLIN_DISPLAY_PROGRAMS)
# The display front end's program is installed by its name, registered or not.
if(TARGET tavolin-display)
  list(APPEND display_programs tavolin-display)
endif()
list(REMOVE_DUPLICATES display_programs)
foreach(program ${course_programs} ${display_programs})
  get_target_property(not_installed ${program} TAVOLIN_NOT_INSTALLED)
  if(not_installed)
    continue()
  endif()
  if(program STREQUAL "tavolin")
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  else()
    install(TARGETS ${program} RUNTIME DESTINATION ${TAVOLIN_INSTALL_PROGRAM_DIR})
  endif()
endforeach()

# The desktop entry: in the course's own window where the display has one,
# otherwise in a terminal the desktop opens for it.
# The window display exists where the front end says so, or where the
# display program links the window library (frontend/window).
get_property(window_display GLOBAL PROPERTY TAVOLIN_WINDOW_DISPLAY)
if(TARGET tavolin-display AND TARGET tavolin_window)
  get_target_property(display_libraries tavolin-display LINK_LIBRARIES)
  if("tavolin_window" IN_LIST display_libraries)
    set(window_display ON)
  endif()
endif()
if(window_display)
  set(TAVOLIN_DESKTOP_EXEC "env TAVOLIN_DISPLAY=window tavolin")
  set(TAVOLIN_DESKTOP_TERMINAL false)
else()
  set(TAVOLIN_DESKTOP_EXEC "tavolin")
  set(TAVOLIN_DESKTOP_TERMINAL true)
endif()
set(data_dir ${CMAKE_SOURCE_DIR}/data)
set(generated_dir ${CMAKE_BINARY_DIR}/data)
configure_file(${data_dir}/tavolin.desktop.in ${generated_dir}/${TAVOLIN_APP_ID}.desktop @ONLY)
configure_file(${data_dir}/tavolin.metainfo.xml.in ${generated_dir}/${TAVOLIN_APP_ID}.metainfo.xml @ONLY)

install(FILES ${data_dir}/man/tavolin.de.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 RENAME tavolin.1)
install(FILES ${data_dir}/man/tavolin.en.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/en/man1 RENAME tavolin.1)
install(FILES ${generated_dir}/${TAVOLIN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${generated_dir}/${TAVOLIN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${data_dir}/icons/tavolin.svg DESTINATION ${icon_dir}/scalable/apps
        RENAME ${TAVOLIN_ICON_NAME}.svg)
foreach(size ${icon_sizes})
  install(FILES ${data_dir}/icons/tavolin-${size}.png DESTINATION ${icon_dir}/${size}x${size}/apps
          RENAME ${TAVOLIN_ICON_NAME}.png)
endforeach()

# make uninstall: removes what the last install wrote, then the folders it
# created once they are empty. The list of files is the course's own copy of
# the install manifest: install_manifest.txt is written anew by every
# install, that of `make package` into CPack's staging folder included, which
# would make a later `make uninstall` remove the files of an installed
# package. Both lists are written with DESTDIR, as the files lie; the
# folders are added to those of an earlier install over this one.
install(CODE [[
  if(NOT "$ENV{DESTDIR}" MATCHES "/_CPack_Packages/")
    set(installed_files "")
    foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
      string(APPEND installed_files "$ENV{DESTDIR}${file}\n")
    endforeach()
    file(WRITE "${TAVOLIN_INSTALLED_FILES}" "${installed_files}")
    if(EXISTS "${TAVOLIN_CREATED_FOLDERS}")
      file(STRINGS "${TAVOLIN_CREATED_FOLDERS}" earlier_folders)
      list(APPEND tavolin_created_folders ${earlier_folders})
    endif()
    list(REMOVE_DUPLICATES tavolin_created_folders)
    list(JOIN tavolin_created_folders "\n" created_folders)
    file(WRITE "${TAVOLIN_CREATED_FOLDERS}" "${created_folders}\n")
  endif()
]])
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DINSTALLED_FILES=${TAVOLIN_INSTALLED_FILES}
          -DCREATED_FOLDERS=${TAVOLIN_CREATED_FOLDERS}
          -P ${CMAKE_CURRENT_LIST_DIR}/TavolinUninstall.cmake
  COMMENT "Removing the installed course")
