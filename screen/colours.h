// The colours of the screens, named by the role each plays and mapped to
// its pair of the 16-colour text palette in one table, so that a role looks
// the same wherever it is drawn and a change of scheme is a change of one
// line. Screens name roles; only the table names palette colours.
#pragma once

enum ColorRole : int {
  // ---- The screen frame and the key labels.
  ColorShade,         // the shaded background and its cleared bands
  ColorShadow,        // a box's drop shadow over the glyphs under it
  ColorTitleBox,      // the title box of the frame
  ColorTitleName,     // the program's name in it
  ColorTitleVersion,  // its version
  ColorTitleText,     // the screen's title
  ColorKeyLabelBox,   // the box of a key label
  ColorKeyName,       // the key's name in it
  ColorKeyMeaning,    // what the key does

  // ---- Entry fields and choice lists.
  ColorEntryField,      // a field being typed into, and a value being chosen
  ColorAfterAmount,     // what an amount entry leaves current
  ColorChosen,          // the highlighted entry of a choice list
  ColorChoice,          // an entry not highlighted
  ColorListBox,         // the box of a choice list or of totals
  ColorListText,        // plain text in such a box
  ColorListNote,        // a note in it, such as ", or"
  ColorListStress,      // a stressed note in it
  ColorTypeCode,        // a type code in the type list
  ColorTypeCodeChosen,  // the highlighted type code
  ColorTypeName,        // a type's name in the list
  ColorTypeNameChosen,  // the highlighted type's name

  // ---- Dialog boxes.
  ColorHeadingBox,    // the white box naming a dialog
  ColorHeading,       // the dialog's name in it
  ColorNoteBox,       // a small cyan box with a note
  ColorNote,          // the note in it, such as "Press any key..."
  ColorAlertBox,      // a red box: refusals, questions, prompts
  ColorAlertText,     // its text
  ColorAlertStress,   // its stressed text, such as "Are you SURE?"
  ColorAlertPlain,    // its plain text, such as "y/n"
  ColorAlertBlink,    // a blinking message in it
  ColorStandByBox,    // the box shown while work is done
  ColorStandBy,       // what is being done
  ColorStandByNote,   // "Please stand by...", and counts shown in it
  ColorValueBox,      // the magenta box a value is asked in
  ColorValuePrompt,   // its prompts
  ColorValueStress,   // a stressed prompt, and a value once accepted
  ColorPressKeyNote,  // "Press any key..." on a white box

  // ---- The account index and its form.
  ColorIndexBox,     // the outer box of the index
  ColorCardBox,      // the box of the account shown
  ColorCardLabel,    // the field labels and the counter
  ColorCardValue,    // a field's value
  ColorFormField,    // the form field being typed into
  ColorFormHintBox,  // the box of the form's hint
  ColorFormHint,     // the hint
  ColorQuitBox,      // the box of the quit question
  ColorQuitText,     // its text
  ColorQuitStress,   // "Are you sure?"
  ColorQuitPlain,    // "y/n"

  // ---- The register screen and its dialogs.
  ColorWindowBox,  // the window's box, rules and blanked cells
  ColorHeadDate,   // the column titles
  ColorHeadType,
  ColorHeadDescription,
  ColorHeadAmount,
  ColorHeadBalance,
  ColorBandKey,      // a key of the function-key band
  ColorBandMeaning,  // what it does
  ColorBandBlank,    // the band blanked under the match totals
  ColorLineDate,     // the fields of a window line, and highlighted
  ColorLineDateChosen,
  ColorLineType,
  ColorLineTypeChosen,
  ColorLineDescription,
  ColorLineDescriptionChosen,
  ColorLineDebit,
  ColorLineDebitChosen,
  ColorLineCredit,
  ColorLineCreditChosen,
  ColorLineBalance,
  ColorLineBalanceChosen,
  ColorStartPrompt,  // the prompts of a new register's start
  ColorAddBox,       // the add dialog
  ColorAddPrompt,    // its prompts
  ColorAddAccepted,  // a value once accepted
  ColorAddDebit,     // the accepted amount of a debit
  ColorAddCredit,    // and of a credit
  ColorTotalDebit,   // the match totals
  ColorTotalCredit,

  // ---- The cards overview and the monthly picture (besides the register's).
  ColorHeadLimit,  // the column titles of their own
  ColorHeadCredit,
  ColorHeadNet,
  ColorLineLimit,  // a card's credit limit, and highlighted
  ColorLineLimitChosen,
  ColorLineMissing,  // "no register", and highlighted
  ColorLineMissingChosen,
  ColorLineDamaged,  // a register that cannot be read, and highlighted
  ColorLineDamagedChosen,
  ColorPictureCaption,   // the highlighted month named under the list
  ColorPictureTypeName,  // a type's name by its month's total

  // ---- The manual.
  ColorHelpBox,         // the viewer's box
  ColorHelpTitle,       // its title
  ColorHelpText,        // the manual's text
  ColorHelpKey,         // a key of its key line
  ColorHelpKeyMeaning,  // what it does
  ColorMissingBox,      // the notice of a missing manual
  ColorMissingText,
  ColorMissingName,
  ColorMissingPrompt,

  // ---- The title page and the end of the run.
  ColorCreditsBox,     // the box of the credits
  ColorCreditsDate,    // the release date
  ColorCreditsAuthor,  // who made it
  ColorCreditsNote,    // the lines under them
  ColorPlain,          // the plain screen handed back at the end

  ColorRoleCount
};

// A foreground (with Blink added for blinking text) on a background.
struct ColourPair {
  int fg;
  int bg;
};

// The pair each role is drawn in.
const ColourPair& ColoursOf(ColorRole role);
