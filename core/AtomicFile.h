#pragma once
// Writing a file so that it is either wholly there or not changed at all:
// the bytes go to a temporary file in the same folder, are flushed to the
// disk, and the file is then renamed over the target and the folder
// flushed. A failed or interrupted write never leaves a half-written file,
// and never spoils one that was there before. A replaced file keeps its
// permission bits; writing to a symbolic link replaces the file it points
// to and keeps the link; the process's umask is never changed.

#include <string>
#include <string_view>

// Writes Bytes to Path. Throws std::runtime_error whose message names the
// file and the reason ("cannot write 'x.png': Permission denied").
void WriteFileAtomically(const std::string& Path, std::string_view Bytes);
