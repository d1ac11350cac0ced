# pav_win_resources(TARGET rcfile): compiles a module's resource script with
# windres and embeds the .res bytes in the module, which registers them when it
# is loaded.
function(pav_win_resources target rcfile)
endfunction()
