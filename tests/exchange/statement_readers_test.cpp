// The statement readers on files in the shapes banks produce: OFX 1.x and
// 2.x, CSV with header variants, Debit and Credit columns, positive
// charges, quoted fields, byte-order marks and CR LF lines; and the cells
// a bank may write for a date or an amount.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "exchange/exchange.h"
#include "exchange_fixture.h"

using Lines = std::vector<std::string>;

// Shown writes a line as its number in the file, date, amount, four-letter type and description
// between bars, so trailing blanks would be seen. Descriptions come out in code page 437, the
// register's character set, where \x90 is a capital E with an acute accent.
TEST(OfxReader, SgmlStatementWithoutEndTagsInWindows1252) {
  std::string bytes = StatementFile("january.ofx");
  ASSERT_TRUE(LooksLikeOfx(bytes));
  Statement statement = ReadStatement(bytes, {});
  EXPECT_EQ(Shown(statement), (Lines{
                                  "37 2024-01-03 -42.17 PURC |GROCER'S MARKET #17|",
                                  "45 2024-01-09 -3.50 PURC |CAF\x90 & BAKERY|",
                                  "52 2024-01-15 250.00 PAYM |PAYMENT - THANK YOU|",
                                  "59 2024-01-31 -1.25 INT  |INTEREST CHARGE ON PURCHASES|",
                                  "66 2024-01-31 -35.00 SER  |LATE FEE|",
                              }));
  // Shown leaves the id out, so it is checked on its own.
  EXPECT_EQ(statement.lines[0].id, "2024010301");
}

TEST(OfxReader, XmlStatementWithEntitiesPayeeAndCharactersCodePage437Lacks) {
  // A character that code page 437 lacks becomes one question mark and does not refuse the file.
  // The literals are split after \x81 because the "c" or "d" that follows would be read as part of
  // the escape.
  std::string bytes = StatementFile("february.qfx");
  ASSERT_TRUE(LooksLikeOfx(bytes));
  EXPECT_EQ(Shown(ReadStatement(bytes, {})), (Lines{
                                                 "13 2024-01-31 -35.00 SER  |LATE FEE|",
                                                 "20 2024-02-02 -18.90 PURC |B\x81"
                                                 "cherstube K\x94ln <S\x81"
                                                 "d>|",
                                                 "28 2024-02-10 -100.00 CASH |CASH ADVANCE 24/7 KIOSK|",
                                                 "35 2024-02-20 12.00 PAYM |REFUND ? RETURNED ITEM ?10 ??|",
                                             }));
}

TEST(OfxReader, RefusalsNameTheLine) {
  struct Case {
    std::string body;
    std::string shown;
  };
  // An unusable field is reported at its own line, a missing field or end tag at the line of
  // <STMTTRN>. The range of 1950 to 2049 is the hundred years that a two-digit year can tell
  // apart, so 2050 is refused, not stored as 1950. The long amount is well formed but too large
  // for 64 bits of cents.
  const Case cases[] = {
      {"<STMTTRN>\n<DTPOSTED>20241301\n<TRNAMT>-1.00\n</STMTTRN>",
       "error line 3: DTPOSTED \"20241301\" is not a date from 1950 to 2049"},
      {"<STMTTRN>\n<DTPOSTED>20500101\n<TRNAMT>-1.00\n</STMTTRN>",
       "error line 3: DTPOSTED \"20500101\" is not a date from 1950 to 2049"},
      {"<STMTTRN>\n<DTPOSTED>20240101\n<TRNAMT>-1.0.0\n</STMTTRN>",
       "error line 4: TRNAMT \"-1.0.0\" is not an amount that fits"},
      {"<STMTTRN>\n<DTPOSTED>20240101\n<TRNAMT>99999999999999999999\n</STMTTRN>",
       "error line 4: TRNAMT \"99999999999999999999\" is not an amount that fits"},
      {"<STMTTRN>\n<TRNAMT>-1.00\n</STMTTRN>", "error line 2: the transaction has no DTPOSTED date"},
      {"<STMTTRN>\n<DTPOSTED>20240101\n</STMTTRN>", "error line 2: the transaction has no TRNAMT amount"},
      {"<STMTTRN>\n<DTPOSTED>20240101\n<TRNAMT>-1.00\n",
       "error line 2: the transaction is not closed by </STMTTRN>"},
  };
  for (const Case& c : cases) {
    Statement statement = ReadStatement("<OFX>\n" + c.body + "\n</OFX>\n", {});
    EXPECT_EQ(Shown(statement), Lines{c.shown}) << c.body;
  }
}

// The reader finds tags 64 bytes at a time: a transaction is read, and its
// lines counted, wherever its tags fall against those blocks.
TEST(OfxReader, LinesAreCountedWhereverTagsFallInTheText) {
  // 140 paddings are more than two blocks of 64, so each tag begins at every place in a block at
  // least twice.
  for (size_t pad = 0; pad < 140; ++pad) {
    const std::string head = "<OFX>\n" + std::string(pad, ' ') + "\n\n";
    Statement good = ReadStatement(
        head + "<STMTTRN>\n<DTPOSTED>20240102\n<TRNAMT>-1.00\n<NAME>A &amp; B\n</STMTTRN>\n</OFX>", {});
    EXPECT_EQ(Shown(good), Lines{"4 2024-01-02 -1.00 PURC |A & B|"}) << pad;
    Statement bad =
        ReadStatement(head + "<STMTTRN>\n<DTPOSTED>20240102\n<TRNAMT>-1..00\n</STMTTRN>\n</OFX>", {});
    EXPECT_EQ(Shown(bad), Lines{"error line 6: TRNAMT \"-1..00\" is not an amount that fits"}) << pad;
  }
}

TEST(OfxReader, AmountsAreSignedAndInvertedOnlyWhenAsked) {
  // Everything is on one line, so both transactions are numbered 1. The amount -10,05 has a
  // decimal comma.
  const std::string body =
      "<OFX><STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240101<TRNAMT>-10,05<NAME>A</STMTTRN>"
      "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20240102<TRNAMT>2.5<NAME>B</STMTTRN></OFX>";
  EXPECT_EQ(Shown(ReadStatement(body, {})),
            (Lines{"1 2024-01-01 -10.05 PURC |A|", "1 2024-01-02 2.50 PAYM |B|"}));
  StatementOptions invert;
  // The type follows the sign after the inversion: the entry marked DEBIT turns to 10.05 and
  // becomes PAYM, and the one marked CREDIT becomes PURC.
  invert.invert = true;
  EXPECT_EQ(Shown(ReadStatement(body, invert)),
            (Lines{"1 2024-01-01 10.05 PAYM |A|", "1 2024-01-02 -2.50 PURC |B|"}));
}

TEST(CsvReader, CardIssuerFileWithBomCrLfQuotesAndALineBreakInAField) {
  std::string bytes = StatementFile("card.csv");
  ASSERT_FALSE(LooksLikeOfx(bytes));
  // The numbers go from 4 to 6 because the third row holds a line break inside quotes; it is
  // numbered by its first line, and the break becomes a blank. The two equal COFFEE HOUSE rows
  // both stay: the reader does not drop repeats.
  EXPECT_EQ(Shown(ReadStatement(bytes, {})), (Lines{
                                                 "2 2024-01-03 -42.17 PURC |GROCER'S MARKET #17|",
                                                 "3 2024-01-09 -3.50 PURC |Caf\x82 \"Le Coin\", Paris|",
                                                 "4 2024-01-12 -1234.56 PURC |TWO LINE MERCHANT|",
                                                 "6 2024-01-15 250.00 PAYM |PAYMENT - THANK YOU|",
                                                 "7 2024-01-20 -4.25 PURC |COFFEE HOUSE|",
                                                 "8 2024-01-20 -4.25 PURC |COFFEE HOUSE|",
                                                 "9 2024-01-31 -35.00 SER  |LATE FEE|",
                                             }));
}

// Separators and line ends are found 64 bytes at a time, and a quoted
// field is read past them on its own: cells of every length around the
// block edges, quoted or not, with a line break inside, are read whole.
TEST(CsvReader, CellsOfEveryLengthAcrossTheTextsBlocks) {
  for (size_t length = 1; length < 140; ++length) {
    const std::string word(length, 'W');
    const std::string bytes = "Date,Description,Amount\n2024-01-02,\"" + word +
                              "\nX, \"\"Y\"\"\",-1.00\n2024-01-03," + word + ",2.00\r\n2024-01-04,Z,-3.00";
    // Descriptions are cut at 36 characters after the quotes and the break are resolved. With 29
    // letters the text and its seven-character tail just fit; with 30 the closing quote is lost.
    const std::string cut = word.substr(0, 36);
    EXPECT_EQ(Shown(ReadStatement(bytes, {})),
              (Lines{"2 2024-01-02 -1.00 PURC |" + (word + " X, \"Y\"").substr(0, 36) + "|",
                     "4 2024-01-03 2.00 PAYM |" + cut + "|", "5 2024-01-04 -3.00 PURC |Z|"}))
        << length;
  }
}

TEST(CsvReader, DetailsBeforeTheHeaderAndDebitCreditColumnsInUpperCase) {
  // The lines before the header are skipped but still counted. Debits come out negative and
  // credits positive, which lets both columns end up in one signed amount.
  EXPECT_EQ(Shown(ReadStatement(StatementFile("debit_credit.csv"), {})),
            (Lines{
                "5 2024-02-02 -18.90 PURC |BOOKSHOP|",
                "6 2024-02-10 -1045.00 PURC |FUEL STOP|",
                "7 2024-02-20 500.00 PAYM |PAYMENT RECEIVED|",
            }));
}

TEST(CsvReader, ColumnsNamedByTheUserSemicolonsWindows1252AndPositiveCharges) {
  StatementOptions options;
  // A column can be named by its header or by its number, counted from 1. The name is given in
  // UTF-8 and must match a header stored in Windows-1252, so the two are compared as characters,
  // not as bytes.
  options.columns = "date=Datum,description=Empf\xC3\xA4nger,amount=4";
  // This bank writes charges as positive amounts, so 12.50 has to become -12.50 to count as a
  // purchase; without the option the second reading below shows the signs the other way round.
  options.invert = true;
  EXPECT_EQ(Shown(ReadStatement(StatementFile("semicolons.csv"), options)),
            (Lines{
                "2 2024-01-03 -12.50 PURC |B\x84"
                "ckerei M\x81ller|",
                "3 2024-01-05 20.00 PAYM |Gutschrift|",
            }));
  // Without the names the German header names its columns all the same.
  EXPECT_EQ(Shown(ReadStatement(StatementFile("semicolons.csv"), {})),
            (Lines{
                "2 2024-01-03 12.50 PAYM |B\x84"
                "ckerei M\x81ller|",
                "3 2024-01-05 -20.00 PURC |Gutschrift|",
            }));
}

TEST(CsvReader, HeaderNamesInAnyCaseAndTheDescriptionColumnsInTheirOrder) {
  // Name wins over Memo although Memo stands first, and a debit of -7.00 stays negative. An
  // apostrophe is dropped only before a character it guards: "'=HYPERLINK(1)" loses it, "'quoted"
  // keeps it, "''-x" loses one of two. A known type decides over the sign, and a START row yields
  // no line, so an export can be read back without its opening row.
  struct Case {
    std::string header, row, shown;
  };
  // clang-format off
  const Case cases[] = {
      {"date,amount,description", "2024-01-02,-1.00,A", "2 2024-01-02 -1.00 PURC |A|"},
      {"Posted Date,Payee,Amount", "2024-01-02,B,-1.00", "2 2024-01-02 -1.00 PURC |B|"},
      {"POSTING DATE,MERCHANT,TRANSACTION AMOUNT", "2024-01-02,C,-1.00", "2 2024-01-02 -1.00 PURC |C|"},
      {"Date,Memo,Name,Amount", "2024-01-02,memo,name,-1.00", "2 2024-01-02 -1.00 PURC |name|"},
      {"Date,Memo,Amount", "2024-01-02,memo,-1.00", "2 2024-01-02 -1.00 PURC |memo|"},
      {"Trans. Date\tDescription\tAmount", "2024-01-02\tTabbed\t-1.00", "2 2024-01-02 -1.00 PURC |Tabbed|"},
      {" Date , Description , Amount ", " 2024-01-02 ,Spaced, -1.00 ", "2 2024-01-02 -1.00 PURC |Spaced|"},
      {"Date,Description,Debit,Credit", "2024-01-02,Minus debit,-7.00,", "2 2024-01-02 -7.00 PURC |Minus debit|"},
      {"Date,Description,Amount", "2024-01-02,\"'=HYPERLINK(1)\",-1.00", "2 2024-01-02 -1.00 PURC |=HYPERLINK(1)|"},
      {"Date,Description,Amount", "2024-01-02,'quoted,-1.00", "2 2024-01-02 -1.00 PURC |'quoted|"},
      {"Date,Description,Amount", "2024-01-02,''-x,-1.00", "2 2024-01-02 -1.00 PURC |'-x|"},
      {"Date,Description,Amount", "2024-01-02,1234567890123456789012345678901234567890,-1.00",
       "2 2024-01-02 -1.00 PURC |123456789012345678901234567890123456|"},
      {"Date,Description,Amount", "2024-01-02,\"a\x01" "b\x7f" "c\xC2\x85" "d\",-1.00", "2 2024-01-02 -1.00 PURC |abcd|"},
      {"Date,Description,Amount", "2024-01-02,\xE2\x98\xBA\xE2\x99\x80\xE2\x8C\x82,-1.00", "2 2024-01-02 -1.00 PURC |???|"},
      {"Date,Type,Description,Amount", "2024-01-02,INT,Interest,1.00", "2 2024-01-02 1.00 INT  |Interest|"},
      {"Date,Type,Description,Amount", "2024-01-02,Return,Refund,1.00", "2 2024-01-02 1.00 OC   |Refund|"},
      {"Date,Type,Description,Amount", "2024-01-02,START,Start row of an export,1.00", ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    // An empty expectation means that the row gives no line and no error.
    Lines expected;
    if (!c.shown.empty()) expected.push_back(c.shown);
    EXPECT_EQ(Shown(ReadStatement(c.header + "\n" + c.row + "\n", {})), expected)
        << c.header << " / " << c.row;
  }
  // Without a description column the lines are taken blank when asked.
  StatementOptions blank;
  // The file has no column for a description, so the option has to be set for it to be read at all
  // like this; the description is then empty.
  blank.noDescription = true;
  EXPECT_EQ(Shown(ReadStatement("Date,Amount\n2024-01-02,-1.00\n", blank)),
            Lines{"2 2024-01-02 -1.00 PURC ||"});
}

TEST(CsvReader, DatesInTheUsualFormsAndByTheUsersForm) {
  // Without a form, slashes mean month first and dots mean day first, so 01/05/2024 and 05.01.2024
  // are the same day. A time after the date is ignored, but a stray letter is refused. A given
  // form replaces the usual ones: 01/05/2024 fails under YYYY-MM-DD. Two-digit years from 50 up
  // are 19xx, so 51 is 1951.
  struct Case {
    std::string cell, format, shown;
  };
  // clang-format off
  const Case cases[] = {
      {"2024-01-05", "", "2024-01-05"},
      {"1/5/2024", "", "2024-01-05"},
      {"01/05/2024", "", "2024-01-05"},
      {"05.01.2024", "", "2024-01-05"},
      {"2024-01-05 10:11:12", "", "2024-01-05"},
      {"2024-01-05T10:11", "", "2024-01-05"},
      {"02/29/2024", "", "2024-02-29"},
      {"13/01/2024", "DD/MM/YYYY", "2024-01-13"},
      {"05/01/24", "DD/MM/YY", "2024-01-05"},
      {"05/01/51", "DD/MM/YY", "1951-01-05"},
      {"20240105", "YYYYMMDD", "2024-01-05"},
      {"13/01/2024", "", "error"},
      {"02/30/2024", "", "error"},
      {"02/29/2023", "", "error"},
      {"2050-01-01", "", "error"},
      {"1949-12-31", "", "error"},
      {"2024-01-05x", "", "error"},
      {"01/05/2024", "YYYY-MM-DD", "error"},
  };
  // clang-format on
  for (const Case& c : cases) {
    StatementOptions options;
    options.dateFormat = c.format;
    options.noDescription = true;
    Statement statement = ReadStatement("Date,Amount\n" + c.cell + ",-1.00\n", options);
    std::string shown = statement.error ? "error" : Shown(statement.lines.at(0)).substr(2, 10);
    EXPECT_EQ(shown, c.shown) << c.cell << " " << c.format;
  }
  Statement refused = ReadStatement("Date,Description,Amount\n2024-01-01,A,-1\n13/01/2024,B,-1.00\n", {});
  EXPECT_EQ(Shown(refused), Lines{"error line 3: \"13/01/2024\" is not a date from 1950 to 2049 "
                                  "(--date-format gives the form)"});
}

TEST(CsvReader, AmountsAsBanksWriteThem) {
  // With two kinds of separator the last one is the decimal one. A single comma before three
  // digits groups thousands, so "1,234" is 1234.00 while "12,5" is 12.50; a dot before three
  // digits is decimal, and 12.345 rounds to 12.35. The range is that of 64-bit cents: a positive
  // ...58.08 is one cent too much, and the same amount negative just fits.
  struct Case {
    std::string cell;
    std::string shown;
  };
  // clang-format off
  const Case cases[] = {
      {"-12.34", "-12.34"},     {"12", "12.00"},           {"+0.5", "0.50"},
      {"$1,234.56", "1234.56"}, {"-$5.00", "-5.00"},       {"$-5.00", "-5.00"},
      {"($5.00)", "-5.00"},     {"5.00-", "-5.00"},        {"1.234,56", "1234.56"},
      {"12,5", "12.50"},        {"1,234", "1234.00"},      {"1 234,50", "1234.50"},
      {"1'234.50", "1234.50"},  {"\xE2\x82\xAC" "12,00", "12.00"}, {"12.00 USD", "12.00"},
      {"12.345", "12.35"},      {"-12.344", "-12.34"},     {"92233720368547758.07", "92233720368547758.07"},
      {"-92233720368547758.08", "-92233720368547758.08"},
      {"92233720368547758.08", "error"}, {"abc", "error"}, {"1.2.3", "error"},
      {"--", "error"},          {"$", "error"},            {"12 34 x", "error"},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The cell is put in quotes because several of the amounts contain a comma, which would
    // otherwise split them into two columns.
    Statement statement = ReadStatement("Date,Description,Amount\n2024-01-02,A,\"" + c.cell + "\"\n", {});
    std::string shown = statement.error ? "error" : DecimalText(statement.lines.at(0).amount);
    EXPECT_EQ(shown, c.shown) << c.cell;
  }
}

TEST(CsvReader, RefusalsNameTheLine) {
  struct Case {
    std::string bytes, options, shown;
  };
  // clang-format off
  const Case cases[] = {
      {"Date,Amount\n2024-01-02,-1\n,-1\n", "", "error line 3: the row has no date"},
      {"Date,Amount\n2024-01-02,\n", "", "error line 2: the row has no amount"},
      {"Date,Debit,Credit\n2024-01-02,,\n", "", "error line 2: the row has no debit and no credit"},
      {"Date,Description,Amount\n2024-01-02,\"open,-1\n2024-01-03,x,-1\n", "",
       "error line 2: a quoted field is not closed"},
      {"Name,Value\nx,1\n", "", "error line 1: no header row names a date and an amount column (--columns names them)"},
      {"Date,Amount\n2024-01-02,-1\n", "date=When", "error line 1: no header row holds the columns of --columns"},
      {"Date,Amount\n2024-01-02,-92233720368547758.08\n", "invert", "error line 2: the amount does not fit when inverted"},
  };
  // clang-format on
  for (const Case& c : cases) {
    StatementOptions options;
    // Most of these files have no description column; with this set they get as far as the refusal
    // being tested.
    options.noDescription = true;
    if (c.options == "invert") options.invert = true;
    else options.columns = c.options;
    EXPECT_EQ(Shown(ReadStatement(c.bytes, options)), Lines{c.shown}) << c.bytes;
  }
}

TEST(CsvReader, EmptyRowsAndBlankLinesAreLeftOutAndLineNumbersCountThem) {
  StatementOptions blank;
  blank.noDescription = true;
  Statement statement =
      ReadStatement("\r\n\r\nDate,Amount\r\n\r\n2024-01-02,-1\r\n,\r\n2024-01-03,-2\r\n", blank);
  EXPECT_EQ(Shown(statement), (Lines{"5 2024-01-02 -1.00 PURC ||", "7 2024-01-03 -2.00 PURC ||"}));
  // A CR alone ends a line too, and the last row needs no line end.
  Statement oldMac = ReadStatement("Date,Amount\r2024-01-02,-1\r2024-01-03,-2", blank);
  EXPECT_EQ(Shown(oldMac), (Lines{"2 2024-01-02 -1.00 PURC ||", "3 2024-01-03 -2.00 PURC ||"}));
}

TEST(ExchangeText, ColumnMapsAndDateFormsAreCheckedBeforeReading) {
  // Both checks return nothing when the text is good and a message otherwise, so EXPECT_FALSE
  // means accepted. They need no statement, so a wrong option can be refused before a file is
  // opened.
  EXPECT_FALSE(ColumnMapProblem("date=Posted,amount=5,description=Payee"));
  EXPECT_EQ(ColumnMapProblem("date"), "\"date\" is not FIELD=COLUMN");
  EXPECT_EQ(ColumnMapProblem("when=1"),
            "\"when\" is not one of date, description, amount, debit, credit, type");
  EXPECT_EQ(ColumnMapProblem("date="), "no column is given for date");
  EXPECT_EQ(ColumnMapProblem("date=0"), "column numbers start at 1");
  EXPECT_FALSE(DateFormatProblem("DD/MM/YYYY"));
  // Separators are not needed, but day, month and year must each be there once: "DD/MM" lacks the
  // year, and "DD/MM/YYYY/DD" gives the day twice.
  EXPECT_FALSE(DateFormatProblem("YYMMDD"));
  EXPECT_TRUE(DateFormatProblem("DD/MM"));
  EXPECT_TRUE(DateFormatProblem("%d/%m/%Y"));
  EXPECT_TRUE(DateFormatProblem("DD/MM/YYYY/DD"));
}
