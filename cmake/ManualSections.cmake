# cmake -DINPUT=page -DOUTPUT=page -P ManualSections.cmake: help2man makes the help's
# "Controls (in the window):" and "Exit codes:" subsections of OPTIONS; the manual page has
# them as its CONTROLS and EXIT STATUS sections.
file(READ "${INPUT}" page)
string(REPLACE "\n.SS \"Controls (in the window):\"\n" "\n.SH CONTROLS\n" page "${page}")
string(REPLACE "\n.SS \"Exit codes:\"\n" "\n.SH \"EXIT STATUS\"\n" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
