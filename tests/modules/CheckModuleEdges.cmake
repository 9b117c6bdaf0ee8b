# cmake -DSOURCE_ROOT=... -DTARGET_MAP=... -P CheckModuleEdges.cmake
#
# Reads what the build defines (each target's folder, sources and linked
# libraries) and every quoted include of those sources, then checks:
#   - a module includes only from the modules the map lets it use
#     (nothing points upward; gifencoder and media know nobody else);
#   - the programs reach the media module through its facades, never its
#     engine;
#   - a target that includes a header of another module links a library of
#     that header's folder, directly or through the libraries it links.
# Prints every breach and fails when there is one.
cmake_minimum_required(VERSION 3.25)
include(${TARGET_MAP})

set(ALLOWED_shell "")
set(ALLOWED_cropeditor "shell")
set(ALLOWED_gifencoder "")
set(ALLOWED_media "")
set(ALLOWED_animclip "cropeditor;shell;gifencoder;media")
set(ALLOWED_reclip "cropeditor;shell;media")
# Folders of the media module that only the media module itself may use.
set(MEDIA_INSIDE "media/engine")

set(breaches "")

# The targets of a folder.
foreach(target IN LISTS MODULE_TARGETS)
  list(APPEND "IN_FOLDER_${FOLDER_${target}}" ${target})
endforeach()

# Every target `target` links, directly or through what it links.
function(link_closure target out)
  set(seen "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending next)
    foreach(linked IN LISTS LINKS_${next})
      if(DEFINED FOLDER_${linked} AND NOT linked IN_LIST seen)
        list(APPEND seen ${linked})
        list(APPEND pending ${linked})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

foreach(target IN LISTS MODULE_TARGETS)
  set(folder "${FOLDER_${target}}")
  string(REGEX MATCH "^[^/]+" module "${folder}")
  link_closure(${target} closure)
  foreach(source IN LISTS SOURCES_${target})
    if(NOT source MATCHES "\\.(cpp|h)$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${SOURCE_ROOT}/${folder}/${source}")
    endif()
    if(NOT EXISTS "${source}")
      continue()
    endif()
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+/[^\"/]+\"")
    file(RELATIVE_PATH shown "${SOURCE_ROOT}" "${source}")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE ".*\"([^\"]+)/[^\"/]+\".*" "\\1" included "${line}")
      string(REGEX MATCH "^[^/]+" included_module "${included}")
      if(included STREQUAL folder OR NOT DEFINED ALLOWED_${included_module})
        continue()
      endif()
      if(NOT included_module STREQUAL module AND NOT included_module IN_LIST ALLOWED_${module})
        list(APPEND breaches "${shown}: ${module} may not use ${included_module} (${line})")
      endif()
      if(NOT module STREQUAL "media" AND included IN_LIST MEDIA_INSIDE)
        list(APPEND breaches "${shown}: a program reaches into ${included} (${line}); use the media facades")
      endif()
      set(providers ${IN_FOLDER_${included}})
      if(providers AND NOT included_module STREQUAL module)
        set(linked FALSE)
        foreach(provider IN LISTS providers)
          if(provider STREQUAL target OR provider IN_LIST closure)
            set(linked TRUE)
          endif()
        endforeach()
        if(NOT linked)
          string(REPLACE ";" ", " providers "${providers}")
          list(APPEND breaches "${shown}: ${target} includes ${included} but links none of: ${providers}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

list(REMOVE_DUPLICATES breaches)
foreach(breach IN LISTS breaches)
  message("${breach}")
endforeach()
list(LENGTH breaches count)
if(count GREATER 0)
  message(FATAL_ERROR "${count} module edge(s) break the module map")
endif()
message("module edges: ${MODULE_TARGETS}")
