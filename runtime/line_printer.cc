#include "runtime/line_printer.h"

#include <string>

#include "machine/text_memory.h"
#include "runtime/printer.h"

namespace tavolin {

LinePrinter::LinePrinter() = default;

LinePrinter::~LinePrinter() { EndJob(); }

void LinePrinter::Send(std::string_view bytes) {
  if (!job_) job_ = std::make_unique<Printer>();
  job_->Write(bytes);
}

void LinePrinter::Write(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  AppendWrapped(bytes, width_, column_, out);
  Send(out);
}

void LinePrinter::NewLine() { Write("\r\n"); }

void LinePrinter::Lcopy(machine::Machine& machine) {
  std::string page = "\r\n";
  {
    machine::Machine::Lock lock(machine);
    const machine::TextMemory text(lock);
    for (int row = 1; row <= machine::kTextRows; ++row) {
      for (int column = 1; column <= text.Columns(); ++column) {
        const std::uint8_t code = text.At(row, column).character;
        page += code == 0 ? ' ' : static_cast<char>(code);
      }
      page += "\r\n";
    }
  }
  Send(page);
  column_ = 0;
}

bool LinePrinter::EndJob() {
  if (!job_) return true;
  std::unique_ptr<Printer> job = std::move(job_);
  if (reported_) return job->Finish();
  const bool printed = job->FinishAndReport(kBasicPrintDocument);
  reported_ = !printed;
  return printed;
}

}  // namespace tavolin
