# Collects what goes into "DB.db" and "copy.db" from every folder, then builds them once
# all folders have spoken (qk_finalize_databases at the end of the top-level list).
#
#   qk_add_db_inputs(MAIN|COPY file... [DEPENDS target...])
#     .sql files run in the order added; a .csv fills the table named by its file name.
#     Generated files name the target that writes them under DEPENDS.

function(qk_add_db_inputs which)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY QK_${which}_DB_INPUTS ${ARG_UNPARSED_ARGUMENTS})
  if(ARG_DEPENDS)
    set_property(GLOBAL APPEND PROPERTY QK_DB_GENERATORS ${ARG_DEPENDS})
  endif()
endfunction()

function(qk_finalize_databases)
  get_property(main_inputs GLOBAL PROPERTY QK_MAIN_DB_INPUTS)
  get_property(copy_inputs GLOBAL PROPERTY QK_COPY_DB_INPUTS)
  get_property(generators GLOBAL PROPERTY QK_DB_GENERATORS)
  set(out ${CMAKE_BINARY_DIR}/db)
  file(MAKE_DIRECTORY ${out})
  add_custom_command(OUTPUT ${out}/DB.db
    COMMAND dbbuild build ${out}/DB.db ${main_inputs}
    DEPENDS dbbuild ${main_inputs} ${generators}
    COMMENT "Building the shipped database DB.db" VERBATIM)
  add_custom_command(OUTPUT ${out}/copy.db
    COMMAND dbbuild build ${out}/copy.db ${copy_inputs}
    DEPENDS dbbuild ${copy_inputs} ${generators}
    COMMENT "Building the shipped database copy.db" VERBATIM)
  add_custom_target(qk_db_templates DEPENDS ${out}/DB.db ${out}/copy.db)
  get_property(report_templates GLOBAL PROPERTY QK_REPORT_TEMPLATE_DIR)
  # Beside the program: a missing database is created, an existing one keeps its rows and
  # gains only the tables it lacks; the settings file and the two folders appear once. Then the
  # shipped report templates: a missing one is copied, an unchanged copy of an earlier shipped
  # one is replaced with its bindings, one the user changed or made is kept, and the update says
  # which it kept and why (tools/dbbuild/templates.h).
  add_custom_target(qk_db_install ALL
    COMMAND dbbuild install ${out}/DB.db ${QK_BIN_DIR}/DB.db
    COMMAND dbbuild install ${out}/copy.db ${QK_BIN_DIR}/copy.db
    COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/db/sysfile.ini -DDST=${QK_BIN_DIR}/sysfile.ini
            -P ${CMAKE_SOURCE_DIR}/cmake/CopyIfMissing.cmake
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QK_BIN_DIR}/报表 ${QK_BIN_DIR}/记录报告
    COMMAND dbbuild templates ${report_templates} ${CMAKE_SOURCE_DIR}/db/shipped_templates.txt
            ${QK_BIN_DIR}/报表 ${QK_BIN_DIR}/DB.db
    DEPENDS qk_db_templates qk_report_templates
    COMMENT "Installing databases, settings and report templates beside the program" VERBATIM)
endfunction()
