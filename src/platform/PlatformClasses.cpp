/*
 * Registers the timer, printer setup dialog and flat edit, spin-edit, combo-box and list-box
 * classes with the class registry in one call.
 */
#include "platform/PlatformClasses.h"

#include "components/ClassRegistry.h"
#include "platform/FlatComboBoxes.h"
#include "platform/FlatEdits.h"
#include "platform/FlatListBoxes.h"
#include "platform/FlatSpinEdits.h"
#include "platform/Printers.h"
#include "platform/Timers.h"

void RegisterPlatformClasses()
{
    RegisterClasses<TTimer, TPrinterSetupDialog, TFlatEdit, TFlatSpinEditFloat, TFlatSpinEditInteger, TFlatComboBox,
                    TFlatListBox>();
}
