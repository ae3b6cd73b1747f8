// The one colour scheme: every role of screen/colours.h with its pair.
#include "screen/colours.h"

#include "screen/screen.h"

namespace {
// Maps each colour role to its foreground and background through one constant table. ColoursOf
// uses the role's number directly as the index into kScheme, with no search and no range check, so
// a row's position decides which role gets its colours. SchemeInRoleOrder compares those positions
// with the roles written in the rows while compiling, and the static_assert stops the build when
// they differ. A role added to or moved in ColorRole therefore needs its row added or moved to the
// same place here.
struct SchemeEntry {
  // Read only by the order check; the lookup goes by position and never looks at it.
  ColorRole role;
  // Handed out by reference from the constant table, so a caller may keep the reference for the
  // whole run. The foreground can carry Blink on top of a palette colour, as the row of
  // ColorAlertBlink does.
  ColourPair pair;
};

// In the order of the roles, which the check below holds it to.
constexpr SchemeEntry kScheme[] = {
    {ColorShade, {Blue, Cyan}},
    {ColorShadow, {Gray, Black}},
    {ColorTitleBox, {Cyan, Magenta}},
    {ColorTitleName, {Yellow, Magenta}},
    {ColorTitleVersion, {Blue, Magenta}},
    {ColorTitleText, {LightCyan, Magenta}},
    {ColorKeyLabelBox, {Black, Blue}},
    {ColorKeyName, {Yellow, Blue}},
    {ColorKeyMeaning, {Cyan, Blue}},

    {ColorEntryField, {Black, Cyan}},
    {ColorAfterAmount, {Black, Black}},
    {ColorChosen, {Black, Cyan}},
    {ColorChoice, {Blue, Brown}},
    {ColorListBox, {Black, Brown}},
    {ColorListText, {Black, Brown}},
    {ColorListNote, {Blue, Brown}},
    {ColorListStress, {LightCyan, Brown}},
    {ColorTypeCode, {Blue, Brown}},
    {ColorTypeCodeChosen, {Blue, Cyan}},
    {ColorTypeName, {Black, Brown}},
    {ColorTypeNameChosen, {Black, Cyan}},

    {ColorHeadingBox, {Black, White}},
    {ColorHeading, {Blue, White}},
    {ColorNoteBox, {Black, Cyan}},
    {ColorNote, {Blue, Cyan}},
    {ColorAlertBox, {Black, Red}},
    {ColorAlertText, {Cyan, Red}},
    {ColorAlertStress, {Yellow, Red}},
    {ColorAlertPlain, {Black, Red}},
    {ColorAlertBlink, {Yellow + Blink, Red}},
    {ColorStandByBox, {Magenta, Cyan}},
    {ColorStandBy, {Brown, Cyan}},
    {ColorStandByNote, {Black, Cyan}},
    {ColorValueBox, {Black, Magenta}},
    {ColorValuePrompt, {Cyan, Magenta}},
    {ColorValueStress, {LightCyan, Magenta}},
    {ColorPressKeyNote, {Brown, White}},

    {ColorIndexBox, {Cyan, Blue}},
    {ColorCardBox, {Cyan, Brown}},
    {ColorCardLabel, {Black, Brown}},
    {ColorCardValue, {Blue, Brown}},
    {ColorFormField, {Blue, Cyan}},
    {ColorFormHintBox, {Red, White}},
    {ColorFormHint, {Black, White}},
    {ColorQuitBox, {Black, White}},
    {ColorQuitText, {Black, White}},
    {ColorQuitStress, {Red, White}},
    {ColorQuitPlain, {Brown, White}},

    {ColorWindowBox, {Red, Black}},
    {ColorHeadDate, {Magenta, Black}},
    {ColorHeadType, {Blue, Black}},
    {ColorHeadDescription, {Brown, Black}},
    {ColorHeadAmount, {Red, Black}},
    {ColorHeadBalance, {Cyan, Black}},
    {ColorBandKey, {Black, Cyan}},
    {ColorBandMeaning, {Brown, Black}},
    {ColorBandBlank, {Cyan, Black}},
    {ColorLineDate, {LightMagenta, Black}},
    {ColorLineDateChosen, {LightMagenta, Blue}},
    {ColorLineType, {LightBlue, Black}},
    {ColorLineTypeChosen, {LightBlue, Blue}},
    {ColorLineDescription, {Brown, Black}},
    {ColorLineDescriptionChosen, {Yellow, Blue}},
    {ColorLineDebit, {LightRed, Black}},
    {ColorLineDebitChosen, {LightRed, Blue}},
    {ColorLineCredit, {LightGreen, Black}},
    {ColorLineCreditChosen, {LightGreen, Blue}},
    {ColorLineBalance, {LightCyan, Black}},
    {ColorLineBalanceChosen, {LightCyan, Blue}},
    {ColorStartPrompt, {Brown, Black}},
    {ColorAddBox, {Brown, Blue}},
    {ColorAddPrompt, {Cyan, Blue}},
    {ColorAddAccepted, {LightCyan, Blue}},
    {ColorAddDebit, {LightRed, Blue}},
    {ColorAddCredit, {LightGreen, Blue}},
    {ColorTotalDebit, {LightRed, Brown}},
    {ColorTotalCredit, {LightGreen, Brown}},

    {ColorHeadLimit, {Gray, Black}},
    {ColorHeadCredit, {Green, Black}},
    {ColorHeadNet, {Brown, Black}},
    {ColorLineLimit, {White, Black}},
    {ColorLineLimitChosen, {White, Blue}},
    {ColorLineMissing, {Gray, Black}},
    {ColorLineMissingChosen, {Gray, Blue}},
    {ColorLineDamaged, {LightRed, Black}},
    {ColorLineDamagedChosen, {LightRed, Blue}},
    {ColorPictureCaption, {Yellow, Black}},
    {ColorPictureTypeName, {Brown, Black}},

    {ColorHelpBox, {Red, Black}},
    {ColorHelpTitle, {LightMagenta, Black}},
    {ColorHelpText, {Cyan, Black}},
    {ColorHelpKey, {Black, White}},
    {ColorHelpKeyMeaning, {Brown, Black}},
    {ColorMissingBox, {LightCyan, Black}},
    {ColorMissingText, {Brown, Black}},
    {ColorMissingName, {Yellow, Black}},
    {ColorMissingPrompt, {LightMagenta, Black}},

    {ColorCreditsBox, {Blue, Brown}},
    {ColorCreditsDate, {Blue, Brown}},
    {ColorCreditsAuthor, {Black, Brown}},
    {ColorCreditsNote, {Cyan, Brown}},
    {ColorPlain, {White, Black}},
};

// Every role has its entry, at its own place.
constexpr bool SchemeInRoleOrder() {
  // ColorRoleCount stands last in an enumeration that counts up from 0, so it equals the number of
  // roles. A role added without a row leaves the table one short and fails here. This test has to
  // come before the loop, which runs to ColorRoleCount and would otherwise index past the end of a
  // short table.
  if (sizeof kScheme / sizeof kScheme[0] != ColorRoleCount) return false;
  // The right count alone would let two swapped rows through. With the rows of ColorTitleBox (2)
  // and ColorTitleName (3) exchanged, kScheme[2].role is 3 and the check fails at k = 2. A role
  // listed twice fails too, as one of its rows stands at another role's place.
  for (int k = 0; k < ColorRoleCount; ++k)
    if (kScheme[k].role != k) return false;
  return true;
}
// Worked out by the compiler, so it costs nothing at run time. It vouches for the roles and their
// order only: a row with the wrong colours still compiles.
static_assert(SchemeInRoleOrder(), "the colour scheme lists every role once, in the order of ColorRole");
}  // namespace

// Roles are only ever named in the code, so each has its entry.
const ColourPair& ColoursOf(ColorRole role) { return kScheme[role].pair; }
