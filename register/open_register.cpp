// The register file that the register screen and its dialogs work on.
#include "register/register.h"

// The one register of the run.
AccountRegister& TheRegister() {
  static AccountRegister file;
  return file;
}
