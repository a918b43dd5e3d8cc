/*
 * OK lowers the dialog's "show" flag and asks for the "Finish" scene; Cancel only lowers the flag.
 */
#include "screens/exit_dialog.h"

#include "screens/dialog_support.h"
#include "screens/menu_components.h"

namespace screens {

void ExitDialog::OkClick() {
  SetShowFlag(gameObject(), false, "ExitDialog");
  LoadMenuScene("Finish", "ExitDialog");
}

void ExitDialog::CancelClick() {
  SetShowFlag(gameObject(), false, "ExitDialog");
}

}  // namespace screens
