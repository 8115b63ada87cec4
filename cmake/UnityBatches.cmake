# Unity build: the sources of one folder compile together, up to eight per object, so the shared headers are
# parsed once per batch instead of once per file; it halves a clean build. Files of one folder share a
# translation unit, so two .cpp files in one folder must not define the same file-local name (a
# "redefinition of '{anonymous}::...'" error means exactly that). Batches never cross folders, so adding a
# file can only regroup its own folder. Used by the game's build and by the fuzz targets' own project.
option(KF_UNITY_BUILD "Compile each folder's sources in batches of up to eight" ON)
function(kf_unity_batches target)
  if(NOT KF_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # gcc takes a batched .cpp for a header and then warns about every coroutine frame holding a file-local
  # type ("has a field ... whose type has no linkage"); in a source file of its own that is no fault at all.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  get_target_property(sources ${target} SOURCES)
  list(SORT sources)
  set(folder "")
  set(count 0)
  foreach(src ${sources})
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(dir ${src} DIRECTORY)
    if(NOT dir STREQUAL folder)
      set(folder ${dir})
      set(count 0)
    endif()
    math(EXPR batch "${count} / 8")
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
    string(MAKE_C_IDENTIFIER "${rel}_${batch}" group)
    set_property(SOURCE ${src} TARGET_DIRECTORY ${target} PROPERTY UNITY_GROUP ${group})
    math(EXPR count "${count} + 1")
  endforeach()
endfunction()
