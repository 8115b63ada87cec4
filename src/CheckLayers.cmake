# The include order of src/ (src/README.md): a folder includes only folders to its left; the folders of one
# level may include each other. Run as a script, it reads every header and source under KF_SRC and fails,
# naming both folders, on an include of a folder to the right:
#
#   cmake -DKF_SRC=src [-DKF_STAMP=file] -P src/CheckLayers.cmake
#
# Only quoted includes whose first path part is a folder of the order count; system headers and same-folder
# relative includes pass.
cmake_minimum_required(VERSION 3.25)

# One entry per level, left to right; folders of one level are joined by '+'.
set(KF_LAYERS engine framework data services fight+skills economy editor+screens boot app)

if(NOT KF_SRC)
  message(FATAL_ERROR "CheckLayers: set KF_SRC to the source folder")
endif()

set(level 0)
set(order "")
foreach(entry ${KF_LAYERS})
  string(REPLACE "+" ";" folders "${entry}")
  foreach(folder ${folders})
    set(level_of_${folder} ${level})
    list(APPEND KF_LAYER_FOLDERS ${folder})
  endforeach()
  string(REPLACE "+" ", " shown "${entry}")
  if(order)
    string(APPEND order " -> ")
  endif()
  string(APPEND order "${shown}")
  math(EXPR level "${level} + 1")
endforeach()

set(faults "")
foreach(folder ${KF_LAYER_FOLDERS})
  file(GLOB_RECURSE files "${KF_SRC}/${folder}/*.h" "${KF_SRC}/${folder}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" path "${line}")
      string(REGEX MATCH "^[^/]+" target "${path}")
      if(NOT DEFINED level_of_${target} OR target STREQUAL path)
        continue()
      endif()
      if(level_of_${target} GREATER level_of_${folder})
        file(RELATIVE_PATH shown "${KF_SRC}" "${file}")
        string(APPEND faults "  ${shown}: ${folder} may not include ${target} (\"${path}\")\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Include order broken (each folder includes only folders to its left: ${order}):\n"
                      "${faults}A lower folder reaches a higher one through a seam it declares (src/README.md).")
endif()
if(KF_STAMP)
  file(WRITE "${KF_STAMP}" "")
endif()
