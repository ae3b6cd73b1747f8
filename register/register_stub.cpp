// Placeholder definitions until the register lands.
#include "register/register.h"

// Bodies that do nothing or return fixed values, so no register file is touched and RecordCount
// stays 0 through every call here.
const std::string kStartDescription = "*** Start of Electronic Register ***";
const std::string kStartType(4, '\xFA');
// Eight characters, the full width of a stored date, because the marker takes the date's place in
// a deleted record.
const std::string kDeletionMarker = "Killed  ";
// Codes are blank-padded to the four-byte type field, and dialogs pick rows by position: choice 3
// reads index 2, "CASH".
const std::array<TransactionType, 7> TransactionTypeTable = {{
    {"PURC", "Purchase", true},        {"PAYM", "Payment Credit", false},
    {"CASH", "Cash Advance", true},    {"INT ", "Interest Charge", true},
    {"SER ", "Service Charge", true},  {"OC  ", "Other Credit", false},
    {"OD  ", "Other Debit", true},
}};
int16_t RecordCount = 0;
int16_t HighlightRow = 17;
bool GlossaryStandAlone = false;

// Ignores the fields but keeps the 64-byte record length.
std::string TransactionRecord::Encode() const { return std::string(64, ' '); }
TransactionRecord TransactionRecord::Decode(const std::string&) { return {}; }
void OpenRegisterFile() {}
void CloseRegisterFile() {}
TransactionRecord ReadTransaction(int) { return {}; }
void WriteTransaction(int, const TransactionRecord&) {}
void RecomputeBalances(int) {}
void RewriteRegister(const std::vector<int>&) {}
std::string DateKey(const std::string& date) { return date; }
std::string StoredDate(const std::string& enteredDate) { return enteredDate; }
void RegisterScreen() {}
void TypeGlossary() {}
void DrawRegisterLine(int, const TransactionRecord&, bool, bool) {}
void BlankRegisterLine(int) {}
void BlankFunctionKeyBand() {}
void DrawTypeListLine(int, bool) {}
