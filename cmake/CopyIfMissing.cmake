# cmake -DSRC=a -DDST=b -P CopyIfMissing.cmake : copies only when b does not exist yet.
if(NOT EXISTS "${DST}")
  get_filename_component(dir "${DST}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${SRC}" "${DST}")
endif()
