# SPDX-License-Identifier: MIT
# Fails when a folder of the program's logic includes a header of a folder
# above it, or of a sibling at its own level. Run by the build (target
# darvo_layers) before any of the program's libraries is compiled:
#   cmake -DSRC=<repo>/src -P cmake/check_layers.cmake
#
# The order, lowest first; folders on one line are siblings that never include
# each other. src/platform and src/resources may be included from anywhere.
set(levels
  "core"
  "documents"
  "textpane"
  "settings"
  "dialogs"
  "index,search,export"
  "shell")

set(rank 0)
foreach(level ${levels})
  string(REPLACE "," ";" folders "${level}")
  foreach(folder ${folders})
    set(rank_${folder} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

set(faults "")
foreach(level ${levels})
  string(REPLACE "," ";" folders "${level}")
  foreach(folder ${folders})
    file(GLOB files ${SRC}/${folder}/*.h ${SRC}/${folder}/*.cpp)
    foreach(file ${files})
      file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
      foreach(line ${includes})
        string(REGEX REPLACE "^[^\"]*\"([a-z_]+)/.*$" "\\1" target "${line}")
        if(target STREQUAL folder OR NOT DEFINED rank_${target})
          continue()
        endif()
        if(NOT rank_${target} LESS rank_${folder})
          file(RELATIVE_PATH shown ${SRC}/.. ${file})
          string(APPEND faults "  ${shown}: ${line}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN levels " < " order)
  message(FATAL_ERROR "A folder includes a folder above it or beside it "
                      "(the order is ${order}):\n${faults}")
endif()
