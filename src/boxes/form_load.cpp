#include "form_load.h"

#include "boxtexts.h"
#include "creditbox.h"

#include "runtime/runtime.h"
#include "widgets/guessedit.h"
#include "widgets/hiddenlabel.h"
#include "window/form1.h"

void Form_Load(Form1 &form, Runtime &runtime)
{
    runtime.SoundBeep();
    form.Label2->setText(runtime.NumberToText(0));
    showCreditBox(runtime, BoxTexts::StartTitle);
    form.Text1->setText(runtime.NumberToText(0));
    // Taken only now, so the run counts from the moment the player dismissed the greeting.
    form.Label5->setText(runtime.TimeOfDayText());
}
