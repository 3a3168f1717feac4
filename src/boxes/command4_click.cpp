#include "command4_click.h"

#include "boxtexts.h"
#include "creditbox.h"

#include "runtime/runtime.h"

// Ends without the unload handler, which would say goodbye a second time.
void Command4_Click(Form1 &, Runtime &runtime)
{
    runtime.SoundBeep();
    showCreditBox(runtime, BoxTexts::QuitTitle);
    runtime.EndRun();
}
