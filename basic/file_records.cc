// GET # and PUT #: a random file's record to its buffer and back. The
// graphics family owns the GET and PUT tokens and hands a statement that
// goes on with no point ("#" or the number) here; FIELD's variables that still lie in the buffer
// show the record GET read.
#include "basic/file_records.h"

#include "basic/devices.h"

namespace tavolin::basic {

void FileGet(Interpreter& basic) {
  const int number = ReadFileNumber(basic);
  FileChannel& channel = ChannelOf(basic, number);
  const std::optional<std::uint32_t> record = ReadRecordNumber(basic);
  basic.ExpectStatementEnd();
  // The fielded variables that still lie in the buffer show the new record.
  std::vector<Devices::Field> linked;
  if (channel.mode() == FileMode::Random) {
    for (const Devices::Field& field : DevicesOf(basic).fields[number]) {
      if (StillThere(basic, field.variable) &&
          field.variable.Get().text == channel.RecordBuffer().substr(field.offset, field.width)) {
        linked.push_back(field);
      }
    }
  }
  WithDosErrors([&] { channel.GetRecord(record); });
  for (const Devices::Field& field : linked) {
    basic.Assign(field.variable, Value::String(channel.RecordBuffer().substr(field.offset, field.width)));
  }
}

void FilePut(Interpreter& basic) {
  FileChannel& channel = ChannelOf(basic, ReadFileNumber(basic));
  const std::optional<std::uint32_t> record = ReadRecordNumber(basic);
  basic.ExpectStatementEnd();
  WithDosErrors([&] { channel.PutRecord(record); });
}



}  // namespace tavolin::basic
