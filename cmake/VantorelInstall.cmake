# Where the programs are installed: each program and tool lives with the
# folders it reads beside it (the media module folder LibAV, the data
# folders) in one private folder, and bin/ holds links to them. The programs
# find their folders through the real path of their executable, so they run
# the same from the build folder, from a prefix and from the package.
set(VANTOREL_INSTALL_DIR lib/vantorel)

# Installs a program or tool into the private folder, links it from bin/ and
# tells it the project's version (for --version).
function(vantorel_install_program target)
  target_compile_definitions(${target} PRIVATE VANTOREL_VERSION="${PROJECT_VERSION}")
  install(TARGETS ${target} RUNTIME DESTINATION ${VANTOREL_INSTALL_DIR})
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  install(CODE "
    set(bin_dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(MAKE_DIRECTORY \"\${bin_dir}\")
    file(REMOVE \"\${bin_dir}/${name}\")
    file(CREATE_LINK \"../${VANTOREL_INSTALL_DIR}/${name}\" \"\${bin_dir}/${name}\" SYMBOLIC)
    message(STATUS \"Linking: \${bin_dir}/${name}\")
  ")
endfunction()
