# cmake -DSRC_DIR=a -DDST_DIR=b -P CopyTemplatesIfMissing.cmake : copies every workbook of a
# into b unless b has one of that name already (a user may have edited it).
file(MAKE_DIRECTORY "${DST_DIR}")
file(GLOB workbooks "${SRC_DIR}/*.xlsx")
foreach(src IN LISTS workbooks)
  get_filename_component(name "${src}" NAME)
  if(NOT EXISTS "${DST_DIR}/${name}")
    file(COPY_FILE "${src}" "${DST_DIR}/${name}")
  endif()
endforeach()
