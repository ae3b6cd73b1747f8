#!/usr/bin/env python3
"""Writes share/Pennyrol.Hlp, the on-line manual, from the topic texts below.

The screens open the manual at fixed line numbers, so every topic is padded
with empty lines up to the line where the next one begins. The file is code
page 437 text, each line ended by CR LF and at most 58 characters long: the
manual proper of exactly 356 lines, then the topics of the screens added
later, which a program reading only 356 lines never sees. Run it from
anywhere: python3 tools/make_manual.py
"""

import pathlib
import sys

WIDTH = 58
TOTAL = 356

# (first line, heading, underline character, body lines). Sub-topics are
# underlined with a single line, main topics with a double one.
TOPICS = [
    (1, "Introduction", "═", """

Pennyrol keeps the records of your credit cards. For
every card it holds a description (card type, bank,
holder, number, expiry, credit limit, telephone numbers,
a start-up password and a comment) and a register of the
card's transactions with a running balance.

F1 on any screen opens this manual at the topic of what
you are doing. Browse it with the Up and Down arrows,
Space, PgUp, PgDn, Home and End. F1 opens the topic
index, F2 prints the manual and Esc returns to your work
exactly where you left it.
"""),
    (16, "Program Requirements", "═", """
A terminal of at least 80 columns and 25 rows with
colours, function keys and a UTF-8 locale (the program
draws its boxes with the line characters of the PC
character set and translates them for the terminal).

A folder you may write to: the program keeps its files in
the folder it is started in.

This manual, "Pennyrol.Hlp", of 356 lines. Without it F1
shows a "Cannot locate" notice and the rest works.

No printer is needed: every printout is added to the end
of the file "Pennyrol.Prn" in the same folder.
"""),
    (31, "Program Features", "═", """
The program has three screens: the title page, the
account index and the register of one account. Boxes pop
up over them for every step; the keys that work are
always shown as labels, mostly along the bottom row.

The account index shows one card at a time with its
position, such as "3 of 12", and keeps the cards in order
of their Type Card: by character codes, so every capital
letter sorts before every small one (VISA before Visa).

Each register holds a starting record, the balance on the
date you began, and then up to 998 transactions in date
order: 999 records in all. After each transaction the
register shows the balance it leads to.

Amounts are typed like on an adding machine, up to
99,999.99 each, and shown as $###,###.## with two
decimals. Debits (purchases, cash advances, interest,
service charges, other debits) are kept negative and
shown in light red; credits (payments, other credits) are
kept positive and shown in light green. A figure too wide
for its ten places is shown in full after "$%".

Dates are typed as month, day and an optional year with
any of the separators / \\ - . and the comma, such as
7/4, 07-04-90 or 7.4.1990. They are stored as mm-dd-yy;
without a year the current year is taken. Only the last
two digits of a year are kept, so a register orders its
dates within one century.

The program writes every change to its files at once:
there is no save command and nothing to save on leaving.
Files that are reordered are written in full to
"Temp.Dex" or "Temp.Dat" first and then put in place in
one step, so a power cut or a killed program leaves the
old file or the new one, never a mix.

The files in the folder:
  Pennyrol.Dex  the account index, 200 bytes an account
  ########.Dat  one register per account, 64 bytes a
                record; eight digits from the clock at
                the time the account was added
  Pennyrol.Prn  every printout, appended
  Pennyrol.Hlp  this manual, only read
New files can be read and written by you alone. Back up
your accounts by copying the .Dex and .Dat files.

Sounds: a short click means a key cannot act here (the
edge of a list or field, a full field). A low two-tone
alarm means a value or command was refused.

Keys that work everywhere:
  F1           this manual, at the topic of the step
  Esc          leave, cancel or quit the current step
  Enter        select or accept
  Up, Down     browse; Space acts like Down in lists
  y, n         answer a question (Y and N as well)

F1 works wherever the program waits for a key, also in
the middle of typing: after Esc here you go on with the
same field, text and cursor as before.

Inside this manual: F1 opens the topic index, a list of
the 19 topics. Move the bar with Up, Down or Space (it
wraps round), Enter shows the topic, Esc goes back to the
page you were reading. The index remembers your last
choice until the program ends. F2 prints the whole manual
as nine pages, added to "Pennyrol.Prn" like every
printout; Esc stops it between two lines.
"""),
    (102, "Starting the Program", "═", """
Change to the folder that holds (or shall hold) your
account files and start the program by name:
  pennyrol
From the project folder "make run" builds the program and
starts it in the folder data/.

The title page appears; press any key to go on. F1 on it
opens this manual at the introduction. The first time, no
index file exists: the program creates "Pennyrol.Dex" and
the account index says "There are no accounts on file...".
Press Ins to add the first account or Esc to leave.

The manual is looked for in the current folder first,
then beside the program, then in the installed share
folder. It is read once at start-up. A manual file of
length zero in the current folder is removed and F1 then
reports it missing. A manual shorter than 356 lines stops
the program at once with error 62 and the line count.

Only one copy of the program may work in a folder at a
time; a second one says so in one line and stops without
touching any file.

  pennyrol --help      a short usage text
  pennyrol --version   prints "Pennyrol v1.2"

The start-up shortcut: text after the program name opens
a register at once. The first account, in index order,
whose start-up password field holds the text anywhere
inside it has its register opened before the index is
shown; case does not matter. Several words are joined by
single blanks, leading blanks are dropped and trailing
blanks count. Example: with the password "home visa",
  pennyrol visa
opens that account. When nothing matches, or no account
exists, the index simply appears. Esc on the register
leads to the account index as usual.

The start-up password is a convenience, not a lock: it
protects nothing. Every account is listed on the index
with its password in plain view for anyone who can start
the program in your folder.
"""),
    (147, "The Account Index Screen", "═", """
The home screen shows one account with its ten fields and
its position, "n of m".
  Up, Down, Space  previous or next account
  Home, End        first or last account
  Enter            open the account's register
  Ins              add an account
  F4               modify the account shown
  Del              delete the account shown
  Esc              quit the program (asks first)
At the first or last account the moving keys click. With
no accounts only Ins and Esc work; Esc then ends the
program without asking.
"""),
    (162, "Adding an Account", "─", """
Ins opens an empty form on the index screen. A hint above
says what each field is for. Type the value and move on:
  Down, Enter  next field (after the last, the first)
  Up           previous field
  F10          save the account
  Esc          leave without saving anything
Type Card must not be blank: F10 then sounds the alarm,
says "`Type Card' MUST have some sort of entry" and goes
back to that field. Other fields are free text, limits
and dates included. The account is placed by its Type
Card after any equal ones, and its register is set up the
first time you open it with Enter.
"""),
    (177, "Editing an Account", "─", """
F4 opens the form with the values of the account shown.
Move between the fields as when adding (Up, Down, Enter)
and edit them; F10 writes the account, Esc leaves it as
it was. A letter typed at the start of a filled field
replaces the whole value; move right first to keep it.
Left, Right, Home and End move in the field, Ins switches
between overwrite and insert (taller cursor), Del and
Backspace remove a character.
A changed Type Card puts the index in order again; the
screen then shows whichever account now stands at the
same position number. The account keeps its register
file.
"""),
    (192, "Deleting an Account", "─", """
Del asks:
  Delete this account forever--  Are you SURE?  y/n
y removes the account's register file with all its
transactions and then its record in the index; n keeps
everything. Other keys are ignored until you press y or
n. There is no undo: keep copies of the .Dex and .Dat
files if you may want them back.
Afterwards the account before the deleted one is shown
(the next one when the first was deleted). When the last
account goes, the screen says "There are no accounts on
file..." again.
"""),
    (207, "The Account Register Screen", "═", """
Enter on the index opens the register of the account; the
title names its card type and number. Nine lines show
date, type, description, amount and balance; the newest
is at the bottom and highlighted. Keys:
  Up, Down, Space  move the bar one line
  PgUp, PgDn       eight lines;  Home, End  first, last
  Ins add   F4 modify   Del delete   F8 type list
  F2 print options     F6 search options
  Esc              back to the account index
A new account first asks its starting date and balance
(Debit or Credit when not 0); Esc there keeps no register.
The starting line cannot be changed or deleted (alarm).
"""),
    (222, "Adding a Transaction", "─", """
Ins asks, in this order, the date, the type, the
description and the amount of a new transaction. Esc at
any step leaves the register as it was.
The transaction is placed in date order, after the ones
of the same date, and every later balance is brought up
to date. The date, type and description you gave are
offered again the next time, in any account, until the
program ends.
A register holds at most 999 records, the starting one
included. At that size Ins only explains the limit; you
might start a second account for the same card, perhaps
one per year.
"""),
    (237, "Date Entry", "─", """
Type the date as month/day/year; the year may be left
out. Any of / \\ - . , separates. The date offered first
is the last one added, today at the start. A wrong date
or one before the account's starting date sounds the
alarm; Esc works only while the date is acceptable.
"""),
    (244, "Type Entry", "─", """
Choose from the list with Up, Down or Space and Enter.
PURC, CASH, INT, SER and OD are debits (the amount is
kept negative); PAYM and OC are credits (positive). F8 on
the register shows the same list. Esc leaves.
"""),
    (251, "Description Entry", "─", """
Type up to 36 characters. The last description added is
offered; the first letter you type at the start of the
field replaces it, so move right first to keep and change
it.
  Left, Right, Home, End  move in the field
  Ins        insert or overwrite (taller cursor)
  Del        remove the character at the cursor
  Backspace  remove the character before it
  Enter      accept (an empty text is allowed)
  Esc        leave without adding
A key that cannot act clicks.
"""),
    (265, "Amount Entry", "─", """
Type the amount like on an adding machine, without a
point: the digits come in from the right with two
decimals. 1, 2, 5, 0 shows 0.01, 0.12, 1.25 and 12.50.
Backspace takes back the last digit. Seven digits at most
(99,999.99); a further digit clicks. Other keys are
ignored.
Type the amount without a sign: the type decides it. An
amount of 0 sounds the alarm and is asked again. Enter
adds the transaction ("Processing..." blinks meanwhile);
Esc leaves without adding.
"""),
    (280, "Editing a Transaction", "─", """
F4 changes the highlighted transaction. Choose Date,
Description or Amount with Up, Down or Space and Enter;
the choice is offered again next time. Enter the new
value on the line below the register. The type cannot be
changed; to change it delete and add the transaction.
A new date may not lie before the starting date; the
register is then put in date order again. A new amount
keeps the sign of the old one (one that was 0 turns into
a credit); the balances after it follow. Esc leaves the
transaction as it was.
"""),
    (295, "Deleting a Transaction", "─", """
Del asks:
  Delete the highlighted transaction--  Are you SURE?
y removes the transaction and brings every later balance
up to date; n keeps it. Esc and other keys are ignored
until you press y or n.
When the last transaction of the register goes, the bar
moves up to the new last one; otherwise the line now
shows the transaction that followed.
The starting line of the register cannot be deleted: Del
on it only sounds the alarm.
"""),
    (310, "Printing the Account Register", "─", """
F2 offers Whole Account or From Date to Date. For a range
the first and last dates of the register are offered; a
start before the first or an end after the last sounds
the alarm. Then press Enter to print or Esc to leave.
Printouts are added to "Pennyrol.Prn" in this folder,
pages of 50 lines with form feeds. Esc while printing
stops with "***  Printing Cancelled  ***". To print:
  lp Pennyrol.Prn
To read it on a UTF-8 terminal:
  iconv -f CP437 -t UTF-8 Pennyrol.Prn | less
A full disk ends the run with error 27, any other write
failure with error 57; your accounts are untouched.
"""),
    (325, "Searching the Account Register", "─", """
F6 searches by Date, Month, Year, Type, Description or
Amount; your last choices are offered again. Month and
Year take the years 1950 to 2049, typed with four
digits. A description is found anywhere in the text,
whatever the case. An amount is given with Debit or
Credit.
While "Searching:" counts, Esc stops. The matches are
listed with their number and their debit and credit
totals; browse with the arrows, PgUp, PgDn, Home and End,
print them with F2 (to "Pennyrol.Prn"), Esc returns to the
register. When nothing is found, y tries again and n
returns.
"""),
    (341, "Quitting the Program", "═", """
Esc on the account index asks "Quit Program- Are you
sure?": y ends the program, n goes back. Everything is
already on disk. An index left without accounts is
removed. A failing file or printer ends the run with one
line such as "Pennyrol: error 62: ..." and the file:
  24 printer not answering    27 printer out of paper
  57 device input/output      62 reading past the end
  61 disk full                70 permission denied
The program then ends with exit status 1 (0 after a
normal quit); your files stay as the last finished
change left them.
"""),
]

CLOSING = {
    355: "═" * WIDTH,
    356: "End of the Pennyrol manual.",
}

# The topics of the screens added later, after the manual proper: F1 on
# those screens opens them, and the viewer keeps to these lines there.
LATER_TOPICS = [
    (357, "The Cards Overview", "═", """
F3 on the account index lists every card, one a line, in
the order of the index: its Type Card, the last four
characters of its account number, the balance, the credit
limit, the credit available (the limit plus the balance:
a balance below zero is owed), the share of the limit
used with a small bar, and the date of the last entry.
The bottom line adds up the balances, the limits that are
amounts and the credit available.
A card whose register was never opened says "no
register". A Credit Limit such as "none" is shown as
typed, with no credit available. A register that cannot
be read says "damaged" and why; Enter on it only sounds
the alarm.
  Up, Down, PgUp, PgDn, Home, End  move the bar
  Enter  the card's register; Esc there comes back here
  F2     print the overview
  Esc    back to the index, at the card of the bar
"""),
    (377, "The Monthly Picture", "═", """
F3 on the register shows the card a month a line, from
the starting date to the last entry, the newest first:
the charges (the debits), the credits, the net change and
the balance at the end of the month, with a bar of the
charges; the month with the most charges has the longest
bar, and each half cell is a share of it. A month without
charges shows no bar. Under the list stand the totals of
each type of entry in the month of the bar.
  Up, Down, PgUp, PgDn, Home, End  move the bar
  F2     print the picture, bars included
  Esc    back to the register as it was
Both printouts are added to "Pennyrol.Prn" with the page
header of the others, 50 lines a page; Esc while printing
stops them.
"""),
]

LATER_CLOSING = ["", "═" * WIDTH, "End of the pages of the later screens."]


def place(topics, end, lines):
    """Puts each topic at its first line, with room up to the next one or `end`."""
    starts = [topic[0] for topic in topics] + [end]
    for index, (first, heading, rule, body) in enumerate(topics):
        text = [heading, rule * len(heading)] + body.removeprefix("\n").removesuffix("\n").split("\n")
        room = starts[index + 1] - first
        if len(text) > room:
            sys.exit(f"{heading}: {len(text)} lines, room for {room}")
        for offset, line in enumerate(text):
            lines[first + offset] = line.rstrip()


def build():
    """Returns the manual's lines, checking widths and topic places."""
    lines = {}
    place(TOPICS, 355, lines)  # the closing lines follow the last topic
    lines.update(CLOSING)
    later_end = LATER_TOPICS[-1][0] + 1
    later_end += len(LATER_TOPICS[-1][3].strip("\n").split("\n")) + 1
    place(LATER_TOPICS, later_end, lines)
    for offset, line in enumerate(LATER_CLOSING):
        lines[later_end + offset] = line
    last = later_end + len(LATER_CLOSING) - 1
    result = [lines.get(n, "") for n in range(1, last + 1)]
    for number, line in enumerate(result, 1):
        if len(line) > WIDTH:
            sys.exit(f"line {number} is {len(line)} characters: {line}")
    return result


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    data = "".join(line + "\r\n" for line in build()).encode("cp437")
    (root / "share" / "Pennyrol.Hlp").write_bytes(data)


if __name__ == "__main__":
    main()
