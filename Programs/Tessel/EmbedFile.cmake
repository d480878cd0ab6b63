# cmake -DINPUT=<file> -DOUTPUT=<file.inc> -P EmbedFile.cmake
#
# Writes the bytes of INPUT as a comma-separated list of character literals, followed by the
# terminating zero, for an array initialiser: `const char Text[] = {\n#include "file.inc"\n};`.
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REGEX REPLACE "(([^,]*,){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp" "${bytes}'\\0'\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
