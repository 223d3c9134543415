# make uninstall: removes every file the last install wrote, as listed in
# install_manifest.txt (full paths, DESTDIR included), then each of the
# course's own folders (OWN_FOLDERS, relative to the install prefix, deepest
# first) that is left empty. Shared folders (bin/, share/applications/, the
# icon theme) stay even when empty: other programs own them too.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to remove: ${MANIFEST} is missing "
                      "(the course was not installed from this build).")
endif()
file(STRINGS "${MANIFEST}" installed_files)
set(folders "")
foreach(file ${installed_files})
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  endif()
  # Every folder above the file, for the own folders to be found among them.
  get_filename_component(folder "${file}" DIRECTORY)
  while(NOT folder STREQUAL "/" AND NOT folder STREQUAL "")
    list(APPEND folders "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES folders)

# An own folder is recognised by its tail, so neither the prefix nor DESTDIR
# of the install need be known here.
foreach(own ${OWN_FOLDERS})
  foreach(folder ${folders})
    string(FIND "${folder}" "/${own}" at REVERSE)
    string(LENGTH "${folder}" folder_length)
    string(LENGTH "/${own}" own_length)
    math(EXPR tail_start "${folder_length} - ${own_length}")
    if(at LESS 0 OR NOT at EQUAL tail_start OR NOT IS_DIRECTORY "${folder}")
      continue()
    endif()
    file(GLOB left LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
    if(NOT left)
      message(STATUS "Removing ${folder}")
      file(REMOVE_RECURSE "${folder}")
    endif()
  endforeach()
endforeach()
