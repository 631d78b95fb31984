# Run by cpack on the staged files, before the package is made: Debian keeps games' executables
# in /usr/games rather than /usr/bin.
file(GLOB_RECURSE staged_bins LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*usr/bin/*")
foreach(f ${staged_bins})
  get_filename_component(bin_dir ${f} DIRECTORY)
  get_filename_component(usr_dir ${bin_dir} DIRECTORY)
  get_filename_component(name ${f} NAME)
  file(MAKE_DIRECTORY ${usr_dir}/games)
  file(RENAME ${f} ${usr_dir}/games/${name})
  file(GLOB rest ${bin_dir}/*)
  if(NOT rest)
    file(REMOVE_RECURSE ${bin_dir})
  endif()
endforeach()
