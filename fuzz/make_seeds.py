#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/seeds/<target>/.

The seeds are committed; this script documents how they were made and
makes them again (python3 fuzz/make_seeds.py)."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
START = "*** Start of Electronic Register ***"


def pad(text, width):
    return (text.encode("latin-1") + b" " * width)[:width]


def account(type_card, register_name, comment=""):
    fields = [(type_card, 16), ("Trust Bank", 22), ("A. Holder", 22), ("1234 5678", 18),
              ("05/90", 6), ("5000", 8), ("800-555-0100", 20), ("800-555-0199", 20),
              ("secret", 20), (comment, 40), (register_name, 8)]
    return b"".join(pad(value, width) for value, width in fields)


def transaction(date, type_code, description, amount, balance):
    if isinstance(type_code, str):
        type_code = pad(type_code, 4)
    return pad(date, 8) + type_code + pad(description, 36) + struct.pack("<qq", amount, balance)


def start(date, amount):
    return transaction(date, b"\xfa" * 4, START, amount, amount)


def write(target, name, data):
    folder = os.path.join(HERE, "seeds", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)


def index_seeds():
    write("index", "empty", b"")
    write("index", "two", account("AMEX", "11111111") + account("VISA", "22222222"))
    write("index", "unsorted_tail", account("VISA", "22222222") + account("AMEX", "11111111") +
          account("Visa", "33333333") + b"partial record")
    write("index", "hostile_names", account("A", "../x") + account("B", "/tmp/x") +
          account("C", "") + account("D", "a\x1b[2Jb"))
    write("index", "control_bytes", account("\x1b]0;title\x07", "12345678",
                                            "\x0e\x1b(0\x9b\x00\x7f") + account("Killed", "44444444"))


def register_seeds():
    write("register", "start_only", start("01-01-90", -12550))
    body = start("01-01-90", 0)
    balance = 0
    for date, code, text, amount in [("01-05-90", "PURC", "books", -2599),
                                     ("01-05-90", "PAYM", "thanks", 10000),
                                     ("02-10-90", "INT ", "interest", -45),
                                     ("12-31-99", "OD  ", "late", -1),
                                     ("01-01-00", "OC  ", "refund", 77)]:
        balance += amount
        body += transaction(date, code, text, amount, balance)
    write("register", "six", body)
    write("register", "extremes", start("01-01-90", 2**63 - 1) +
          transaction("01-02-90", "PURC", "min", -2**63, -1) +
          transaction("01-03-90", "PAYM", "max", 2**63 - 1, 2**63 - 2) +
          transaction("01-04-90", "PURC", "min again", -2**63, -2**63))
    write("register", "disorder", start("06-01-90", 500) +
          transaction("12-01-90", "PURC", "late", -100, 400) +
          transaction("01-01-89", "PAYM", "before start", 100, 0) +
          transaction("Killed  ", "PURC", "marked", -5, 17) + b"tail bytes")
    write("register", "control_bytes", start("01-01-90", 0) +
          transaction("01-02-90", "\x1b[0m", "\x1b[2J\x1b]0;x\x07\x0e\x1b(0\x9b\x00", -1, -1) +
          transaction("\x00" * 8, b"\x00" * 4, "\xff" * 36, 1, 0))


def reports_seeds():
    # The Credit Limit field's eight bytes, then the register.
    six = open(os.path.join(HERE, "seeds", "register", "six"), "rb").read()
    write("reports", "amount_limit", b"$5,000  " + six)
    write("reports", "text_limit", b"ask bank" + six)
    write("reports", "cents_limit", b"1,000.5 " + start("12-31-49", -2**63) +
          transaction("01-01-50", "PAYM", "wrapped", 1, -2**63 + 1))
    write("reports", "quiet_century", b"0       " + start("11-30-99", 0) +
          transaction("03-01-00", "OC  ", "refund", 100, 100) + transaction("Killed  ", "PURC", "", -1, 99))


def help_seeds():
    with open(os.path.join(HERE, "..", "share", "Pennyrol.Hlp"), "rb") as manual:
        shipped = manual.read()
    write("help", "shipped", shipped)
    write("help", "crlf", shipped.replace(b"\n", b"\r\n"))
    write("help", "short", b"".join(b"line %d\n" % n for n in range(1, 11)))
    write("help", "odd_lines", b"".join((b"\x1b[2J\x07" * (n % 3) + b"x" * (n * 7 % 90) + b"\r" * (n % 2) + b"\n")
                                        for n in range(1, 400)))


def program_seeds():
    # Key bytes: 0 Enter, 1 Esc, 2 Up, 3 Down, 10 Ins, 11 Del, 12 F1, 13 F2,
    # 14 F4, 15 F6, 16 F8, 17 F10, 20 y; other bytes type themselves.
    write("program", "quit", bytes([0, 1, 20]))
    write("program", "add_transaction", bytes([0, 0, 10, 0, 0]) + b"tea" + bytes([0]) + b"350" +
          bytes([0, 1, 1, 20]))
    write("program", "new_account", bytes([0, 10]) + b"Gas" + bytes([17, 3, 3, 0, 0]) + b"100" +
          bytes([0, 0, 1, 1, 20]))
    write("program", "modify_delete", bytes([0, 0, 2, 14, 0]) + b"01-01-91" +
          bytes([0, 11, 20, 1, 3, 11, 20, 1, 20]))
    write("program", "search_print_help", bytes([0, 0, 15, 0, 0, 1, 1, 13, 0, 0, 1, 12, 3, 3,
                                                 12, 1, 1, 1, 20]))


def statement_seeds():
    # The statements of the import tests, and a few small shapes of each.
    folder = os.path.join(HERE, "..", "tests", "exchange", "statements")
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as statement:
            data = statement.read()
        if name.endswith((".ofx", ".qfx")):
            write("ofx", name, data)
        else:
            for options in (0, 1, 2, 4):
                write("csv", "%s.%d" % (name, options), bytes([options]) + data)
    write("ofx", "one_line", b"<OFX><STMTTRN><TRNTYPE>FEE<DTPOSTED>19991231<TRNAMT>-1.5<NAME>A&amp;B</STMTTRN></OFX>")
    write("csv", "numbers", bytes([4]) + b"when,how much,what\n01/02/1999,-1.00,x\n")
    write("csv", "debit_credit", bytes([1]) + b"Date;Payee;Debit;Credit\r\n31.12.1999;\"a;b\";1,5;\r\n")
    # The shapes of real banks' files.
    write("ofx", "cdata_balance", b"DATA:OFXSGML\n\n<OFX><CCSTMTRS><!-- x --><STMTTRN><DTPOSTED>20240102"
          b"<TRNAMT>-1<NAME><![CDATA[A & B]]></NAME></STMTTRN><LEDGERBAL><BALAMT>-1<DTASOF>20240131"
          b"</LEDGERBAL></CCSTMTRS></OFX>")
    write("ofx", "sign_on_error", b"<OFX><SONRS><STATUS><CODE>15500<SEVERITY>ERROR<MESSAGE>no</STATUS></SONRS>"
          b"<INVSTMTRS></INVSTMTRS><ACCTINFORS></ACCTINFORS></OFX>")
    write("csv", "german", bytes([16]) + b"Buchungstag;Verwendungszweck;Soll/Haben;Betrag;Saldo\r\n"
          b"02.01.2024;\"x; \";S;1.234,50;-1.234,50\r\n03-Jan-24;y;H;5;0\r\n")
    write("csv", "headerless", bytes([6]) + b"02/01/2024,-1.00,TEA\n03/01/2024,(2.00),$$5\n")


def differential_seeds():
    # The differential target takes an option byte before either form.
    for target in ("ofx", "csv"):
        folder = os.path.join(HERE, "seeds", target)
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), "rb") as seed:
                data = seed.read()
            write("readers_diff", "%s.%s" % (target, name), (bytes([0]) if target == "ofx" else b"") + data)


if __name__ == "__main__":
    index_seeds()
    register_seeds()
    reports_seeds()
    help_seeds()
    program_seeds()
    statement_seeds()
    differential_seeds()
