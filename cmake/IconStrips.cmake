# Picture strips drawn at build time from an icon theme.
#
# A resource script's folder holds, beside the script, one table per strip
# (NAME.icons, in the folder or a subfolder): its rows map each button's command
# or tool, in strip order, to an icon of the theme or to a short label, and its
# "picture NAME.bmp WIDTH HEIGHT [depth=24|4] [mask=RRGGBB] [only=N]" rows name
# the bitmaps made from it (a tool bar's small and large strips share one table;
# a bar whose buttons are bitmaps of their own takes one row each with only=N).
# pav_iconstrip renders them into the build tree, mirroring the source folders,
# and the resource compiler finds them there by the names the script uses.
# Strips that share commands take their pictures from one table of those
# (a "from FILE" row; its name does not end in .icons, as it makes no bitmap).

# A "picture NAME.ico WIDTH HEIGHT only=N" row makes an icon of one row for an
# ICON statement instead of a bitmap.

# pav_icon_strips(rc_dir OUT_DIR OUT_FILES OUT_TARGET): makes the strips of the
# tables under rc_dir once, whichever module compiles the script first, and
# hands back the folder, the bitmaps and the target that makes them (empty when
# the folder has no tables).
function(pav_icon_strips rc_dir out_dir out_files out_target)
  file(GLOB_RECURSE tables CONFIGURE_DEPENDS ${rc_dir}/*.icons)
  set(${out_dir} "" PARENT_SCOPE)
  set(${out_files} "" PARENT_SCOPE)
  set(${out_target} "" PARENT_SCOPE)
  if(NOT tables)
    return()
  endif()
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${rc_dir})
  set(picture_dir ${CMAKE_BINARY_DIR}/pictures/${rel})
  string(MAKE_C_IDENTIFIER "pictures_${rel}" target)
  get_property(made GLOBAL PROPERTY PAV_ICON_STRIPS_${target})
  if(made)
    set(${out_dir} ${picture_dir} PARENT_SCOPE)
    set(${out_files} ${made} PARENT_SCOPE)
    set(${out_target} ${target} PARENT_SCOPE)
    return()
  endif()

  set(outputs)
  foreach(table ${tables})
    get_filename_component(table_dir ${table} DIRECTORY)
    file(RELATIVE_PATH table_rel ${rc_dir} ${table_dir})
    file(STRINGS ${table} pictures REGEX "^picture ")
    # Tables of shared pictures that this one takes rows from.
    file(STRINGS ${table} named_tables REGEX "^from ")
    list(TRANSFORM named_tables REPLACE "^from +" "${table_dir}/")
    if(NOT pictures)
      message(FATAL_ERROR "${table}: names no picture (a row \"picture NAME.bmp WIDTH HEIGHT\")")
    endif()
    foreach(picture ${pictures})
      separate_arguments(words UNIX_COMMAND "${picture}")
      list(LENGTH words count)
      if(count LESS 4)
        message(FATAL_ERROR "${table}: \"${picture}\" is not \"picture NAME.bmp WIDTH HEIGHT [options]\"")
      endif()
      list(POP_FRONT words keyword name)
      if(table_rel)
        set(output ${picture_dir}/${table_rel}/${name})
      else()
        set(output ${picture_dir}/${name})
      endif()
      get_filename_component(output_dir ${output} DIRECTORY)
      add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
        COMMAND pav_iconstrip ${table} ${output} ${words}
        DEPENDS pav_iconstrip ${table} ${named_tables}
        COMMENT "Rendering ${rel}/${table_rel}/${name}"
        VERBATIM)
      list(APPEND outputs ${output})
    endforeach()
  endforeach()
  add_custom_target(${target} DEPENDS ${outputs})
  set_property(GLOBAL PROPERTY PAV_ICON_STRIPS_${target} ${outputs})
  set(${out_dir} ${picture_dir} PARENT_SCOPE)
  set(${out_files} ${outputs} PARENT_SCOPE)
  set(${out_target} ${target} PARENT_SCOPE)
endfunction()
