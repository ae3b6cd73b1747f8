// The figures of the cards overview and of a register's monthly picture,
// worked out from the index and the register files alone. The screens and
// the command-line reports both show these; nothing here draws or writes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/index_file.h"
#include "storage/register_file.h"

// ---- Credit limits --------------------------------------------------------

// The Credit Limit field is free text. An amount reads as hundredths: an
// optional "$", digits with or without comma groups of three, and an
// optional decimal point with one or two digits ("5000", "$5,000",
// "5,000.00", " 750.5 "); blanks around it are ignored. Anything else
// ("none", "ask bank", "", "5k", "-500", "5,00") is no amount.
std::optional<int64_t> CreditLimitAmount(const std::string& text);

// ---- The cards overview ---------------------------------------------------

struct CardFigures {
  int index_record = 0;        // its number in the index, 1-based
  std::string type_card;       // code page 437, trailing blanks cut
  std::string last_four;       // last four characters of the account number
  std::string account_number;  // code page 437, trailing blanks cut
  std::string register_file;   // "21121345.Dat"; empty when the record names none
  std::string limit_text;      // the Credit Limit field as typed, trailing blanks cut
  // Read: the last record was read. Missing: the register has not been
  // opened yet (no file, or no whole record in it). Damaged: it cannot be
  // read or what it holds cannot be a register's.
  enum class Register { Read, Missing, Damaged } state = Register::Missing;
  std::string damage;                // Damaged: what is wrong, short
  int64_t balance = 0;               // the last record's balance (Read only)
  std::string last_date;             // mm-dd-yy of the last record (Read only)
  int record_count = 0;              // whole records of the register (Read only)
  std::optional<int64_t> limit;      // CreditLimitAmount(limit_text)
  std::optional<int64_t> available;  // limit + balance when both are known
  // The share of the limit owed (the balance below zero), in whole percent
  // rounded to the nearest, when the limit is above zero and the register
  // was read; at most kMostPercent.
  std::optional<int> used_percent;
};
constexpr int kMostPercent = 9999;

struct CardsOverview {
  std::vector<CardFigures> cards;  // index order
  // Sums of the balances read, of the limits that read as amounts and of
  // the credit available where it is known; held at the ends of the range
  // rather than wrapped.
  int64_t total_balance = 0, total_limit = 0, total_available = 0;
};

// The figures of one account record, numbered `index_record`, reading only
// the last record of its register. A register that cannot be read makes
// the figures say so; this never throws for one register.
CardFigures ReadCardFigures(const AccountRecord& record, int index_record);
// Adds one card's figures to the totals of `overview`, leaving its cards
// as they are: a screen that keeps no card but those in sight adds them
// up this way.
void AddToTotals(CardsOverview& overview, const CardFigures& card);
// Every card of the index in index order, the totals added up.
CardsOverview ReadCardsOverview(const std::vector<AccountRecord>& records);
// The same over the open index, read in one go.
CardsOverview ReadCardsOverview(const AccountIndex& index);

// ---- The monthly picture --------------------------------------------------

struct MonthFigures {
  int year = 0, month = 0;           // four-digit year, month 1..12
  int64_t charges = 0, credits = 0;  // sums of debits and of credits, both >= 0
  int64_t net = 0;                   // credits - charges: the change over the month
  int64_t end_balance = 0;           // the balance after the month's last record
  // The amounts of each transaction type summed as they are stored (debits
  // below zero), in TransactionTypeTable order; a record of a code outside
  // the table counts in the charges or credits only.
  std::array<int64_t, 7> by_type{};
};

// The order in which the type totals are listed: the debits (purchases,
// cash advances, interest, service charges, other debits), then the
// credits (payments, other credits); indexes into TransactionTypeTable.
constexpr std::array<int, 7> kTypeListOrder = {0, 2, 3, 4, 6, 1, 5};

// The calendar month of a stored mm-dd-yy date of the program's window
// (1950 to 2049), or false when it is no such date.
bool MonthOfStoredDate(const std::string& date, int& year, int& month);

// A month a line from the start record's month to the last record's,
// quiet months included, newest first. The start record's amount is the
// opening balance, no charge or credit. Records without a date of the
// window are left out (ReadRegisterMonths refuses such a register).
std::vector<MonthFigures> MonthlyFigures(const std::vector<TransactionRecord>& records);
// The same from the bytes of a register's whole records as they stand in
// its file, without decoding each record: what the picture of the open
// register reads in one go.
std::vector<MonthFigures> MonthlyFiguresOfRecords(const std::string& records);

// A register's monthly figures read from its file, or why they cannot be.
struct RegisterMonths {
  CardFigures::Register state = CardFigures::Register::Missing;
  std::string damage;
  std::vector<MonthFigures> months;
};
RegisterMonths ReadRegisterMonths(const std::string& register_file);

// ---- Bars -----------------------------------------------------------------

// `value` against `largest` on a bar of `cells` cells, in half cells,
// rounded to the nearest: 0 for a value at or below zero, 2 * cells for
// the largest (and above).
int BarHalfCells(int64_t value, int64_t largest, int cells);
// A bar of that many half cells in code page 437: full blocks and, for an
// odd count, a left half block.
std::string BarText(int half_cells);
