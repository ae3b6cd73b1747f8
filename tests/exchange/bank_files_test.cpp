// Statement files in the shapes real banks write them, each case the
// smallest file that shows it: OFX found by its content, CDATA, comments,
// files that hold no statement, closing balances; CSV headers in other
// languages and for debit and credit columns, type columns that sign
// amounts, files without a header row, dates with month names, amounts
// and dates that are refused, descriptions, UTF-16 and CR-only files.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "exchange_fixture.h"

using Lines = std::vector<std::string>;

namespace {

// Feeds small statement texts to the readers and compares the outcome as text. ReadStatement picks
// OFX or CSV by content, while ReadOfx is called directly where just OFX matters. Shown gives one
// line per transaction, such as "2 2024-01-02 -5.00 PURC |A|" with file line, date, signed amount,
// kind and description, or a single error line for a refused file. Balance and ColumnsUsedText do
// the same for the closing balance and the columns found. The helpers build options and repeated
// input, so that a case holds little more than what it is about.
StatementOptions Options(const std::string& columns = "", const std::string& dateFormat = "",
                         bool noDescription = false) {
  StatementOptions options;
  options.columns = columns;
  options.dateFormat = dateFormat;
  options.noDescription = noDescription;
  return options;
}

// One OFX 2.x transaction of 2024-01-02 for -1.00 with the given elements.
std::string OfxTransaction(const std::string& elements) {
  // The leaf tags are left open, as SGML OFX allows, so a value ends where the next tag starts.
  // The elements given must therefore begin with a tag, or their text would run into the amount.
  return "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240102<TRNAMT>-1.00" + elements + "</STMTTRN>";
}

std::string NoBreakSpaces(int count) {
  std::string spaces;
  for (int i = 0; i < count; ++i) spaces += "\xC2\xA0";
  return spaces;
}

std::string Balance(const Statement& statement) {
  if (!statement.balance) return "none";
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", statement.balance->year, statement.balance->month,
                statement.balance->day);
  return DecimalText(statement.balance->amount) + " on " + date + " line " +
         std::to_string(statement.balance->line);
}

}  // namespace

TEST(BankOfx, FoundByItsContentWithoutAnOfxHeaderLine) {
  const std::string body = "<OFX>" + OfxTransaction("<NAME>A") + "</OFX>";
  // Four openings without the OFXHEADER line: other header lines, nothing at all, a byte order
  // mark with blanks, and an XML prolog with a comment.
  for (const std::string& head :
       {std::string("DATA:OFXSGML\nVERSION:102\n\n"), std::string(""), std::string("\xEF\xBB\xBF  \r\n"),
        std::string("<?xml version=\"1.0\"?>\n<!-- x -->\n")}) {
    ASSERT_TRUE(LooksLikeOfx(head + body)) << head;
    Statement statement = ReadStatement(head + body, {});
    ASSERT_FALSE(statement.error) << head << statement.error->message;
    EXPECT_EQ(statement.lines.size(), 1u) << head;
    EXPECT_EQ(statement.form, StatementForm::kOfx);
  }
  EXPECT_FALSE(LooksLikeOfx("Date,Description,Amount\n"));
}

TEST(BankOfx, CdataCommentsAndTheMemoInPlaceOfABlankName) {
  struct Case {
    std::string elements, shown;
  };
  // CDATA is taken as it stands, <HOME> included, while &amp; outside it is decoded. A NAME of
  // blanks gives way to the MEMO. A comment vanishes without leaving a blank, so SHOP and PING
  // join up.
  const Case cases[] = {
      {"<NAME><![CDATA[BARNES & NOBLE]]></NAME>", "BARNES & NOBLE"},
      {"<NAME>AT <![CDATA[<HOME>]]> &amp; CO</NAME>", "AT <HOME> & CO"},
      {"<NAME>  </NAME><MEMO>FROM THE MEMO</MEMO>", "FROM THE MEMO"},
      {"<MEMO>ONLY A MEMO</MEMO>", "ONLY A MEMO"},
      {"<NAME>SHOP<!-- a note -->PING</NAME>", "SHOPPING"},
  };
  for (const Case& c : cases) {
    Statement statement = ReadOfx("<OFX>" + OfxTransaction(c.elements) + "</OFX>", {});
    ASSERT_FALSE(statement.error) << c.elements << statement.error->message;
    ASSERT_EQ(statement.lines.size(), 1u) << c.elements;
    EXPECT_EQ(statement.lines[0].description, c.shown) << c.elements;
  }
  // A transaction inside a comment is none.
  Statement commented = ReadOfx("<OFX><STMTRS><!-- " + OfxTransaction("<NAME>OLD") + " -->" +
                                    OfxTransaction("<NAME>NEW") + "</STMTRS></OFX>",
                                {});
  EXPECT_EQ(Shown(commented), Lines{"1 2024-01-02 -1.00 PURC |NEW|"});
}

TEST(BankOfx, AFileWithoutAStatementIsRefusedSayingWhatItHolds) {
  struct Case {
    std::string body, shown;
  };
  const Case cases[] = {
      {"<SIGNONMSGSRSV1><SONRS><STATUS><CODE>0<SEVERITY>INFO</STATUS><DTSERVER>20240102</SONRS></"
       "SIGNONMSGSRSV1>",
       "error line 0: the file holds only the bank's sign-on response, no statement"},
      {"<SIGNONMSGSRSV1><SONRS><STATUS><CODE>15500<SEVERITY>ERROR<MESSAGE>Signon invalid: password was "
       "incorrect"
       "</STATUS></SONRS></SIGNONMSGSRSV1>",
       "error line 1: the bank sent an error, not a statement: 15500 Signon invalid: password was incorrect"},
      {"<SONRS><STATUS><CODE>0</STATUS></SONRS>\n<CREDITCARDMSGSRSV1><CCSTMTTRNRS>\n<STATUS>\n<CODE>2000\n"
       "<SEVERITY>ERROR\n<MESSAGE>General Server Error\n</STATUS></CCSTMTTRNRS></CREDITCARDMSGSRSV1>",
       "error line 4: the bank sent an error, not a statement: 2000 General Server Error"},
      {"<SIGNUPMSGSRSV1><ACCTINFOTRNRS><ACCTINFORS><ACCTINFO><DESC>Card</ACCTINFO></ACCTINFORS></"
       "ACCTINFOTRNRS>",
       "error line 0: the file holds an account list, not a statement"},
      {"<INVSTMTMSGSRSV1><INVSTMTTRNRS><INVSTMTRS><INVTRANLIST><INVBANKTRAN>" + OfxTransaction("<NAME>CASH") +
           "</INVBANKTRAN></INVTRANLIST><INVPOSLIST></INVPOSLIST></INVSTMTRS></INVSTMTTRNRS>",
       "error line 0: the file holds investment transactions or positions, not a bank or card statement"},
      {"", "error line 0: the file holds no bank or card statement"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Shown(ReadOfx("<OFX>" + c.body + "</OFX>", {})), Lines{c.shown}) << c.body;
  // A statement of a month without transactions is read, with nothing in it.
  Statement quiet = ReadOfx("<OFX><CCSTMTRS><BANKTRANLIST></BANKTRANLIST></CCSTMTRS></OFX>", {});
  EXPECT_FALSE(quiet.error);
  EXPECT_TRUE(quiet.lines.empty());
}

TEST(BankOfx, TheLedgerBalanceWithItsDate) {
  // Two balances are given, so the ledger one must be picked over AVAILBAL. Of DTASOF the first
  // eight digits count; the time and zone do not shift the day.
  const std::string ledger =
      "<LEDGERBAL>\n<BALAMT>-1234.56\n<DTASOF>20240131120000[-5:EST]\n</LEDGERBAL>\n"
      "<AVAILBAL>\n<BALAMT>500.00\n<DTASOF>20240201\n</AVAILBAL>\n";
  Statement statement =
      ReadOfx("<OFX>\n<CCSTMTRS>\n" + OfxTransaction("<NAME>A") + "\n" + ledger + "</CCSTMTRS></OFX>", {});
  // The line is that of BALAMT: <OFX> is on 1, the transaction on 3, LEDGERBAL on 4 and the amount
  // on 5.
  EXPECT_EQ(Balance(statement), "-1234.56 on 2024-01-31 line 5");
  StatementOptions invert;
  invert.invert = true;
  EXPECT_EQ(Balance(ReadOfx("<OFX>" + OfxTransaction("<NAME>A") + ledger + "</OFX>", invert)),
            "1234.56 on 2024-01-31 line 2");
  // One that does not read is no balance, and refuses nothing.
  Statement bad = ReadOfx(
      "<OFX>" + OfxTransaction("<NAME>A") + "<LEDGERBAL><BALAMT>x<DTASOF>20240131</LEDGERBAL></OFX>", {});
  EXPECT_FALSE(bad.error);
  EXPECT_EQ(Balance(bad), "none");
  EXPECT_EQ(Balance(ReadOfx("<OFX>" + OfxTransaction("<NAME>A") + "</OFX>", {})), "none");
}

// A value of hundreds of thousands of "&" is read in one pass.
TEST(BankOfx, RunsOfAmpersandsAreReadWhole) {
  const std::string run(1 << 20, '&');
  Statement statement =
      ReadOfx("<OFX>" + OfxTransaction("<NAME>" + run + "amp;X&amp;Y<MEMO>" + run) + "</OFX>", {});
  ASSERT_FALSE(statement.error) << statement.error->message;
  // The last & of the run joins with amp; into one decoded &, but that lies far past the cut: a
  // description keeps 36 characters, here 35 + 1 ampersands out of more than a million.
  EXPECT_EQ(statement.lines.at(0).description, std::string(35, '&') + "&");
}

TEST(BankCsv, HeaderNamesOfDebitCreditAndBalanceColumnsAndOtherLanguages) {
  // Each case gives the file, its transactions joined by semicolons, and the columns found,
  // counted from 1 and quoted as the file spells them. A debit column holds plain amounts that
  // turn negative, so 5.00 under Withdrawal is -5.00, while a credit stays positive. The semicolon
  // files write a decimal comma, -500,00 for -500.00, and headings in accented capitals are found
  // like small ones.
  struct Case {
    std::string bytes, shown, columns;
  };
  // clang-format off
  const Case cases[] = {
      {"Date,Description,Withdrawal,Deposit\n2024-01-02,A,5.00,\n2024-01-03,B,,7.00\n",
       "2 2024-01-02 -5.00 PURC |A|;3 2024-01-03 7.00 PAYM |B|",
       "date \"Date\" (1), description \"Description\" (2), debit \"Withdrawal\" (3), credit \"Deposit\" (4)"},
      {"Date,Description,Money Out,Money In,Balance\n2024-01-02,A,5.00,,-5.00\n",
       "2 2024-01-02 -5.00 PURC |A|",
       "date \"Date\" (1), description \"Description\" (2), debit \"Money Out\" (3), credit \"Money In\" (4), "
       "balance \"Balance\" (5)"},
      {"Posted Date,Payee,Charges,Payments\n2024-01-02,A,5.00,\n", "2 2024-01-02 -5.00 PURC |A|",
       "date \"Posted Date\" (1), description \"Payee\" (2), debit \"Charges\" (3), credit \"Payments\" (4)"},
      {"Buchungstag;Verwendungszweck;Betrag\n02.01.2024;Miete;-500,00\n", "2 2024-01-02 -500.00 PURC |Miete|",
       "date \"Buchungstag\" (1), description \"Verwendungszweck\" (2), amount \"Betrag\" (3)"},
      {"Date;Libell\xC3\xA9;D\xC3\xA9" "bit;Cr\xC3\xA9" "dit\n02.01.2024;Boulangerie;3,20;\n",
       "2 2024-01-02 -3.20 PURC |Boulangerie|",
       "date \"Date\" (1), description \"Libell\xC3\xA9\" (2), debit \"D\xC3\xA9" "bit\" (3), credit \"Cr\xC3\xA9" "dit\" (4)"},
      {"DATE;LIBELL\xC3\x89;D\xC3\x89" "BIT;CR\xC3\x89" "DIT\n02.01.2024;Boulangerie;3,20;\n",
       "2 2024-01-02 -3.20 PURC |Boulangerie|",
       "date \"DATE\" (1), description \"LIBELL\xC3\x89\" (2), debit \"D\xC3\x89" "BIT\" (3), credit \"CR\xC3\x89" "DIT\" (4)"},
      {"Fecha;Concepto;Importe\n02.01.2024;Farmacia;-12,00\n", "2 2024-01-02 -12.00 PURC |Farmacia|",
       "date \"Fecha\" (1), description \"Concepto\" (2), amount \"Importe\" (3)"},
      {"Data;Descri\xC3\xA7\xC3\xA3o;Valor\n02.01.2024;Padaria;-4,50\n", "2 2024-01-02 -4.50 PURC |Padaria|",
       "date \"Data\" (1), description \"Descri\xC3\xA7\xC3\xA3o\" (2), amount \"Valor\" (3)"},
      {"Datum,Omschrijving,Bedrag\n2024-01-02,Bakker,-2.10\n", "2 2024-01-02 -2.10 PURC |Bakker|",
       "date \"Datum\" (1), description \"Omschrijving\" (2), amount \"Bedrag\" (3)"},
      {"Date,Amount\n2024-01-02,-1\n", "2 2024-01-02 -1.00 PURC ||", "date \"Date\" (1), description none, amount \"Amount\" (2)"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Rows without a description are allowed, so that the last case, which has no such column at
    // all, is read and not refused.
    Statement statement = ReadStatement(c.bytes, Options("", "", true));
    std::string shown;
    for (const std::string& line : Shown(statement)) shown += (shown.empty() ? "" : ";") + line;
    EXPECT_EQ(shown, c.shown) << c.bytes;
    EXPECT_EQ(ColumnsUsedText(statement), c.columns) << c.bytes;
  }
}

TEST(BankCsv, ATypeColumnThatSaysDebitOrCreditSignsUnsignedAmounts) {
  struct Case {
    std::string header, type, amount, shown;
    bool signedAmounts;
  };
  // A debit word (Debit, DR, D, S) makes an unsigned 5.00 negative; a credit word (Credit, CR, C)
  // leaves it positive.
  const Case cases[] = {
      {"Transaction Type", "Debit", "5.00", "-5.00 PURC", false},
      {"Transaction Type", "Credit", "5.00", "5.00 PAYM", false},
      {"Type", "DR", "5.00", "-5.00 PURC", false},
      {"Type", "CR", "5.00", "5.00 PAYM", false},
      {"Debit/Credit", "D", "5.00", "-5.00 PURC", false},
      {"CR/DR", "C", "5.00", "5.00 PAYM", false},
      {"Soll/Haben", "S", "5,00", "-5.00 PURC", false},
      // An amount with a sign of its own keeps it; other words sign nothing.
      {"Type", "Debit", "-5.00", "-5.00 PURC", true},
      {"Type", "Credit", "-5.00", "-5.00 PURC", true},
      {"Type", "Sale", "-5.00", "-5.00 PURC", true},
      {"Type", "Payment", "5.00", "5.00 PAYM", true},
  };
  for (const Case& c : cases) {
    Statement statement = ReadStatement(
        "Date;Description;" + c.header + ";Amount\n2024-01-02;A;" + c.type + ";" + c.amount + "\n", {});
    ASSERT_FALSE(statement.error) << c.header << " " << c.type << ": " << statement.error->message;
    // Skips the line number and the date: "2 2024-01-02 " is 1 + 1 + 10 + 1 = 13 characters.
    EXPECT_EQ(Shown(statement.lines.at(0)).substr(13, c.shown.size()), c.shown) << c.header << " " << c.type;
    // The flag is false in the cases where the type column supplied the sign. A Payment of 5.00
    // has no such word, so its amount counts as carrying its own sign, a plus.
    EXPECT_EQ(statement.signedAmounts, c.signedAmounts) << c.header << " " << c.type;
  }
}

TEST(BankCsv, TheBalanceOfTheLatestLineOldestOrNewestFirst) {
  const std::string header = "Date,Description,Amount,Balance\n";
  EXPECT_EQ(
      Balance(ReadStatement(header + "2024-01-02,A,-1,-1\n2024-01-05,B,-2,-3\n2024-01-05,C,-3,-6\n", {})),
      "-6.00 on 2024-01-05 line 4");
  EXPECT_EQ(
      Balance(ReadStatement(header + "2024-01-05,C,-3,-6\n2024-01-05,B,-2,-3\n2024-01-02,A,-1,-1\n", {})),
      "-6.00 on 2024-01-05 line 2");
  // An empty balance cell gives no balance; it does not count as zero.
  EXPECT_EQ(Balance(ReadStatement(header + "2024-01-02,A,-1,\n", {})), "none");
  EXPECT_EQ(Balance(ReadStatement("Date,Description,Amount\n2024-01-02,A,-1\n", {})), "none");
  StatementOptions invert;
  invert.invert = true;
  EXPECT_EQ(Balance(ReadStatement(header + "2024-01-02,A,1,1\n", invert)), "-1.00 on 2024-01-02 line 2");
}

TEST(BankCsv, ColumnNumbersCountTheFilesOwnCellsAndReadAFileWithoutAHeader) {
  struct Case {
    std::string bytes, columns, shown;
  };
  // The number before the date is the line in the file, so a file without a header starts at 1,
  // not 2. A header row is needed once the map uses a name, as date=Date does, or leaves out the
  // description. A quote opens a field at the start of a cell; further in, as in Size 5"x, it is
  // plain text. Doubled quotes in a quoted cell stand for one.
  const Case cases[] = {
      // Numbers are counted with the file's separator, here the semicolon.
      {"Buchung;Datum;Text;Wert\n1;02.01.2024;Laden;-76,50\n", "date=2,description=3,amount=4",
       "2 2024-01-02 -76.50 PURC |Laden|"},
      // Without a header row the first line is a transaction.
      {"02.01.2024;Laden;-76,50\n03.01.2024;Bahn;-1.234,00\n", "date=1,description=2,amount=3",
       "1 2024-01-02 -76.50 PURC |Laden|;2 2024-01-03 -1234.00 PURC |Bahn|"},
      {"2024-01-02\t-1.00\tTEA\n", "date=1,amount=2,description=3", "1 2024-01-02 -1.00 PURC |TEA|"},
      // A file without a header row that the map names only in part.
      {"2024-01-02,-1.00,TEA\n", "date=1,amount=2",
       "error line 1: no header row holds the columns of --columns"},
      {"2024-01-02,-1.00,TEA\n", "date=Date,amount=2,description=3",
       "error line 1: no header row holds the columns of --columns"},
      // Quotes that are balanced in a cell never leave a field open.
      {"Datum;Text;Betrag\n02.01.2024;\"x; \";-1,00\n03.01.2024;\"a, \"\"b\"\"\";-2,00\n", "",
       "2 2024-01-02 -1.00 PURC |x;|;3 2024-01-03 -2.00 PURC |a, \"b\"|"},
      {"Datum;Text;Betrag\n02.01.2024;Size 5\"x, \"y;-1,00\n", "",
       "2 2024-01-02 -1.00 PURC |Size 5\"x, \"y|"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& line : Shown(ReadStatement(c.bytes, Options(c.columns))))
      shown += (shown.empty() ? "" : ";") + line;
    EXPECT_EQ(shown, c.shown) << c.bytes;
  }
  Statement headerless = ReadStatement("02.01.2024;Laden;-76,50\n", Options("date=1,description=2,amount=3"));
  EXPECT_EQ(ColumnsUsedText(headerless), "date (1), description (2), amount (3)");
}

TEST(BankCsv, ColumnMapsThatNameNoColumnAreRefusedNotThrown) {
  // The eleven-digit numbers do not fit 32 bits, where a conversion such as std::stoi throws; the
  // reader must answer with an error of its own.
  for (const char* map : {"date=#", "date=#abc", "date=#99999999999", "amount=99999999999"}) {
    std::optional<std::string> problem = ColumnMapProblem(map);
    Statement statement = ReadStatement("Date,Description,Amount\n2024-01-02,A,-1\n", Options(map));
    ASSERT_TRUE(statement.error) << map;
    // A map can fail in two places: ColumnMapProblem turns it down and its text is passed on
    // behind "--columns: ", or it is well formed but matches no column of the file.
    if (problem) EXPECT_EQ(statement.error->message, "--columns: " + *problem) << map;
    else EXPECT_EQ(statement.error->message, "no header row holds the columns of --columns") << map;
  }
  EXPECT_EQ(ColumnMapProblem("amount=99999999999"), "column numbers go up to 999");
  // The limit of 999 is on the value, not on the digits: 0001 is column 1.
  EXPECT_EQ(ColumnMapProblem("amount=0001"), std::nullopt);
}

TEST(BankCsv, DateFormsWithOneDigitPartsAndMonthNames) {
  struct Case {
    std::string cell, format, shown;
  };
  // Two-digit years fall in 1950 to 2049, so 24 is 2024 and 99 is 1999. Month names are taken
  // short, in full, in capitals and as Sept, but Ja is too short and Jam is none. A time may
  // follow the date if it is whole; a lone T, or words after the date or time, cause a refusal.
  const Case cases[] = {
      {"1/5/24", "M/D/YY", "2024-01-05"},
      {"12/25/99", "M/D/YY", "1999-12-25"},
      {"5.1.2024", "D.M.YYYY", "2024-01-05"},
      {"05-Jan-24", "DD-MMM-YY", "2024-01-05"},
      {"05-JAN-2024", "DD-MMM-YYYY", "2024-01-05"},
      {"Jan 5, 2024", "MMM D, YYYY", "2024-01-05"},
      {"January 5, 2024", "MMM D, YYYY", "2024-01-05"},
      {"Sept 30, 2024", "MMM D, YYYY", "2024-09-30"},
      {"5 Dec 2024", "D MMM YYYY", "2024-12-05"},
      // The usual forms read month names too, when the user names none.
      {"05-Jan-2024", "", "2024-01-05"},
      {"Jan 05, 2024", "", "2024-01-05"},
      {"5 Feb 2024", "", "2024-02-05"},
      {"2024-01-05 10:11:12.5 PM", "", "2024-01-05"},
      {"2024-01-05T10:11:12+01:00", "", "2024-01-05"},
      {"2024-01-05T10:11Z", "", "2024-01-05"},
      {"Jam 5, 2024", "MMM D, YYYY", "error"},
      {"Ja 5, 2024", "MMM D, YYYY", "error"},
      {"2024-01-05 and then", "", "error"},
      {"2024-01-05 10:11 extra", "", "error"},
      {"2024-01-05T", "", "error"},
      {"01/05/2024x", "", "error"},
  };
  for (const Case& c : cases) {
    Statement statement =
        ReadStatement("Date,Description,Amount\n\"" + c.cell + "\",A,-1.00\n", Options("", c.format));
    std::string shown = statement.error ? "error" : Shown(statement.lines.at(0)).substr(2, 10);
    EXPECT_EQ(shown, c.shown) << c.cell << " " << c.format;
  }
  // A blank date cell tried against a form that starts with a month name.
  EXPECT_EQ(Shown(ReadStatement(",A,-1\n\"Jan 5, 2024\",B,-2\n",
                                Options("date=1,description=2,amount=3", "MMM D, YYYY"))),
            Lines{"2 2024-01-05 -2.00 PURC |B|"});
  EXPECT_FALSE(DateFormatProblem("M/D/YY"));
  EXPECT_FALSE(DateFormatProblem("MMM D, YYYY"));
  // This form names the month twice and has no day.
  EXPECT_TRUE(DateFormatProblem("MMM MM YYYY"));
}

// An amount may carry one sign, be it a minus or parentheses, and one currency mark. Groups behind
// the first need three digits, so 12,34,567 is refused. Where both separators occur the last is
// the decimal one, and 1.234.567,89 reads as 1234567.89.
TEST(BankCsv, AmountsWithTwoSignsOrBadGroupingAreRefused) {
  struct Case {
    std::string cell, shown;
  };
  // clang-format off
  const Case cases[] = {
      {"--5", "error"}, {"(-5)", "error"}, {"-(5)", "error"}, {"+-5", "error"}, {"5--", "error"},
      {"1,2,3", "error"}, {"1.2.3", "error"}, {"12,34,567", "error"}, {"1,234.5.6", "error"},
      {"$$5", "error"}, {"$5 USD", "error"}, {"\xE2\x82\xAC" "5\xE2\x82\xAC", "error"},
      {"1,234,567.89", "1234567.89"}, {"1.234.567,89", "1234567.89"}, {"-1 234 567", "-1234567.00"},
      {"(1,234.00)", "-1234.00"}, {"$ -5", "-5.00"}, {"1\xC2\xA0" "234,50", "1234.50"}, {".5", "0.50"},
  };
  // clang-format on
  for (const Case& c : cases) {
    Statement statement = ReadStatement("Date,Description,Amount\n2024-01-02,A,\"" + c.cell + "\"\n", {});
    std::string shown = statement.error ? "error" : DecimalText(statement.lines.at(0).amount);
    EXPECT_EQ(shown, c.shown) << c.cell;
  }
}

// Descriptions come out in code page 437, where \x82 is é. Letters it lacks are replaced by plain
// ones, œ by two, and a character with no plain form gives one question mark, not one per byte.
// Blanks are trimmed before the cut to 36 characters, so the two in front of the 40 X cost
// nothing. In the last case the cut leaves A and 35 blanks, which are trimmed again.
TEST(BankCsv, DescriptionsTrimmedAndLettersCodePage437LacksMadePlain) {
  struct Case {
    std::string cell, shown;
  };
  // clang-format off
  const Case cases[] = {
      {"   PADDED SHOP   ", "PADDED SHOP"},
      {"  " + std::string(40, 'X'), std::string(36, 'X')},
      {"\xC5\x81\xC3\xB3" "d\xC5\xBA", "L\xA2" "dz"},        // Łódź: ó is in code page 437
      {"\xC5\x93uvre \xC4\x9B\xC3\xA9", "oeuvre e\x82"},      // œuvre ěé
      {"\xE6\x97\xA5\xE6\x9C\xAC", "??"},                   // no plain letter
      {"A  B\tC", "A  B C"},
      // No-break spaces are blanks at the ends, also where the cut leaves them.
      {"\xC2\xA0 X \xC2\xA0", "X"},
      {"A" + NoBreakSpaces(40) + "B", "A"},
  };
  // clang-format on
  for (const Case& c : cases) {
    Statement statement = ReadStatement("Date,Description,Amount\n2024-01-02,\"" + c.cell + "\",-1\n", {});
    ASSERT_FALSE(statement.error) << c.cell << statement.error->message;
    EXPECT_EQ(statement.lines.at(0).description, c.shown) << c.cell;
  }
  // A blank description is refused unless the user takes it.
  const std::string blank = "Date,Description,Amount\n2024-01-02,A,-1\n2024-01-03,  ,-1\n";
  EXPECT_EQ(Shown(ReadStatement(blank, {})),
            Lines{"error line 3: the row has no description (--no-description takes rows without one)"});
  EXPECT_EQ(Shown(ReadStatement(blank, Options("", "", true))).size(), 2u);
  // Naming the description column in the map counts as taking blank ones, just as the option does.
  EXPECT_EQ(Shown(ReadStatement(blank, Options("description=Description"))).size(), 2u);
}

TEST(BankFiles, Utf16IsRefusedSayingSo) {
  const std::string ascii = "Date,Description,Amount\r\n2024-01-02,A,-1\r\n";
  std::string little = "\xFF\xFE", big = "\xFE\xFF", bare;
  // Each ASCII character becomes two bytes, the zero byte second in little and bare and first in
  // big. As bare has no byte order mark, it has to be known by its zero bytes.
  for (char c : ascii) little += c, little += '\0', big += '\0', big += c, bare += c, bare += '\0';
  for (const std::string& bytes : {little, big, bare})
    EXPECT_EQ(Shown(ReadStatement(bytes, {})),
              Lines{"error line 0: the statement is UTF-16 text, which is not read; save it as UTF-8"});
}

TEST(BankFiles, RefusalsInFilesOfCrLineEndsNameTheirLine) {
  EXPECT_EQ(Shown(ReadStatement("Date,Description,Amount\r2024-01-02,A,-1\r2024-01-03,B,x\r", {})),
            Lines{"error line 3: \"x\" is not an amount that fits"});
  // A CR inside quotes counts as a line too: the row starts on 2, its cell runs on to 4, and the
  // bad amount is on 5.
  EXPECT_EQ(Shown(ReadStatement("Date,Description,Amount\r2024-01-02,\"A\r\rB\",-1\r2024-01-03,B,x\r", {})),
            Lines{"error line 5: \"x\" is not an amount that fits"});
  EXPECT_EQ(
      Shown(ReadStatement(
          "OFXHEADER:100\r\r<OFX>\r<STMTTRN>\r<DTPOSTED>20240102\r<TRNAMT>x\r</STMTTRN>\r</OFX>\r", {})),
      Lines{"error line 6: TRNAMT \"x\" is not an amount that fits"});
  EXPECT_EQ(Shown(ReadStatement(
                "OFXHEADER:100\r\n\r\n<OFX>\r\n<STMTTRN>\r\n<DTPOSTED>2024\r\n</STMTTRN></OFX>", {})),
            Lines{"error line 5: DTPOSTED \"2024\" is not a date from 1950 to 2049"});
}

// A refusal names the line of the value it quotes, also when a tag is
// given twice in one transaction.
TEST(BankFiles, ARefusalNamesTheLineOfTheValueItQuotes) {
  EXPECT_EQ(Shown(ReadOfx(
                "<OFX>\n<STMTTRN>\n<DTPOSTED>2024\n<DTPOSTED>20240102\n<TRNAMT>-1\n</STMTTRN></OFX>", {})),
            Lines{"error line 3: DTPOSTED \"2024\" is not a date from 1950 to 2049"});
  EXPECT_EQ(
      Shown(ReadOfx("<OFX>\n<STMTTRN>\n<DTPOSTED>20240102\n<TRNAMT>x\n<TRNAMT>-1\n</STMTTRN></OFX>", {})),
      Lines{"error line 4: TRNAMT \"x\" is not an amount that fits"});
}
