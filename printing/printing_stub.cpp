// Placeholder definitions until printing lands.
#include "printing/printing.h"

// Each function here returns at once, so nothing is sent, drawn or counted.
int16_t PageNo = 0;
namespace PrinterStream {
void Print(const std::string&) {}
void Tab(int) {}
void PrintNumber(int64_t) {}
void EndLine() {}
void FormFeed() {}
int Column() { return 0; }
void Reset() {}
}  // namespace PrinterStream
void ReadyPrinterPrompt() {}
void PrintingInProgress() {}
// Never reports a cancellation and leaves a waiting key unread.
bool CheckPrintCancel() { return false; }
void PrintPageHeader() {}
void PrintRegister() {}
