/*
 * Beeps before the credit box appears under the quit title.
 */
#include "form_unload.h"

#include "boxtexts.h"
#include "creditbox.h"

#include "runtime/runtime.h"

void Form_Unload(Form1 &, Runtime &runtime)
{
    runtime.SoundBeep();
    showCreditBox(runtime, BoxTexts::QuitTitle);
}
