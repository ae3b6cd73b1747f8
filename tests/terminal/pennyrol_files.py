"""Data files of the program written by hand for terminal tests, the
screenshot and the benchmarks: 200-byte account records and 64-byte register
records with balances chained from the start record."""
import struct

START_TYPE = b"\xfa" * 4
START_TEXT = "*** Start of Electronic Register ***"


def field(text, width):
    """A text (str in code page 437, or bytes) blank-padded or cut to width."""
    data = text if isinstance(text, bytes) else text.encode("cp437")
    return data.ljust(width)[:width]


def account(type_card, bank="", holder="", number="", expiration="", limit="",
            service="", lost="", password="", comment="", register="21121345"):
    """One account record of the index."""
    return (field(type_card, 16) + field(bank, 22) + field(holder, 22) +
            field(number, 18) + field(expiration, 6) + field(limit, 8) +
            field(service, 20) + field(lost, 20) + field(password, 20) +
            field(comment, 40) + field(register, 8))


def transaction(date, kind, text, amount, balance):
    """One register record; amount and balance in hundredths."""
    return (field(date, 8) + field(kind, 4) + field(text, 36) +
            struct.pack("<qq", amount, balance))


def register(rows):
    """A register from (date, kind, text, amount) rows, the start record
    first, each balance the previous one plus the amount."""
    balance, data = 0, b""
    for date, kind, text, amount in rows:
        balance += amount
        data += transaction(date, kind, text, amount, balance)
    return data


def start_row(date, amount):
    """The start record's row for register()."""
    return (date, START_TYPE, START_TEXT, amount)
