// A generated block in a committed text file, between two marker lines:
// the tools that generate one compare it with what they make now, or put
// what they make in its place.
#pragma once

#include <string>

struct TDocBlock {
  const char* Begin;       // the first line of the block, a marker
  const char* End;         // the last line, a marker
  const char* What;        // what the block holds, for the messages
  const char* Regenerate;  // the command that writes it anew
};

// write false: 0 when the file's block (both markers included) equals
// block, else 1 with the lines that differ and the command that fixes it on
// standard error. write true: puts block in its place. 1 when the file or
// its markers are missing.
int PageBlock(const char* path, const TDocBlock& doc, const std::string& block, bool write);
