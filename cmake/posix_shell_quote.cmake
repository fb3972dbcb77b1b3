# posix_shell_quote(<variable> <text>) sets <variable> to <text> as one word of a POSIX
# shell, to print in a command that is pasted: in single quotes nothing is special but the
# quote itself, which is closed, escaped and reopened ('a'\''b').
function(posix_shell_quote variable text)
  string(REPLACE "'" "'\\''" text "${text}")
  set(${variable} "'${text}'" PARENT_SCOPE)
endfunction()
