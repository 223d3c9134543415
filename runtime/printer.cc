#include "runtime/printer.h"

#include "platform/printer_device.h"

namespace tavolin {

Printer::Printer() : job_(std::make_unique<platform::PrintJob>()) {}

Printer::~Printer() = default;

void Printer::PrintLine(std::string_view text) { job_->WriteLine(text); }

}  // namespace tavolin
