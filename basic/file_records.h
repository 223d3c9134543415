// GET # and PUT #: the random-file forms of GET and PUT. The graphics
// family owns the GET and PUT tokens and hands a statement that goes on
// with no point ("#" or the number) to these (file_records.cc).
#pragma once

namespace tavolin::basic {

class Interpreter;

// GET [#]n[,record]: the reader stands past GET.
void FileGet(Interpreter& basic);
// PUT [#]n[,record]: the reader stands past PUT.
void FilePut(Interpreter& basic);

}  // namespace tavolin::basic
