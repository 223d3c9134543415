#include "runtime/printer.h"

#include "machine/cp437.h"
#include "platform/printer_device.h"

namespace tavolin {

Printer::Printer() : job_(std::make_unique<platform::PrintJob>(machine::Cp437ToUtf8)) {}

Printer::~Printer() = default;

void Printer::PrintLine(std::string_view text) { job_->WriteLine(text); }

}  // namespace tavolin
